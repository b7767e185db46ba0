#pragma once

#include <istream>
#include <memory>

#include "xml/parser/encodings.h"

namespace DAZodadeNS::markup {

/// Turns a byte stream into blocks of UTF-16 in which every line end is one LF. It keeps the bytes
/// of the latest block, so that the encoding can change at any character.
class Decoder {
public:
  static constexpr size_t kBlockSize = 8192;

  /// The stream must outlive the decoder.
  explicit Decoder(std::istream& stream);
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder();

  /// Whether one of the converter streams knows an encoding.
  static bool canConvert(const UnicodeString& name);

  /// Meaningless if usesConverter().
  Encoding encoding() const { return encoding_; }
  bool usesConverter() const { return !converterName_.isEmpty(); }
  bool hasByteOrderMark() const { return hasByteOrderMark_; }

  /// These hold for the bytes that have not been decoded. A converter stays to the end.
  void setEncoding(Encoding encoding) { encoding_ = encoding; }
  void setConverter(const UnicodeString& name) { converterName_ = name; }
  void setXml11(bool isXml11) { isXml11_ = isXml11; }

  /// Looks at the first bytes, skips a byte-order mark and takes up the encoding that they reveal.
  Signature detect();

  /// Decodes at most kBlockSize units into `out`, which has kPadding more. None at the end.
  size_t read(char16_t* out);
  /// Takes back the last `units` of the latest block.
  void giveBack(size_t units);
  /// Whether the end was that of a broken stream.
  bool isBroken() const;

private:
  class Converter;

  Bytes pending() const { return {bytes_ + next_, end_ - next_}; }
  void fetch();
  void startConverter();
  bool absorbs(char16_t unit);
  size_t normalizeLineEnds(char16_t* units, size_t count);

  std::istream& stream_;
  std::unique_ptr<Converter> converter_;
  UnicodeString converterName_;
  Encoding encoding_ = Encoding::UNKNOWN;
  bool hasByteOrderMark_ = false;
  bool isXml11_ = false;
  bool isAfterCr_ = false;
  bool hasEnded_ = false;

  struct {
    size_t start = 0;
    size_t units = 0;
    bool isAfterCr = false;
  } latestBlock_;

  size_t next_ = 0;
  size_t end_ = 0;
  uint8_t bytes_[kBlockSize];
};

}  // namespace DAZodadeNS::markup
