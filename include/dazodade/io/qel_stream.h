// Text streams with UTF-16LE on the caller's side and any encoding on the other. They know every
// name that ICU knows and those of ZRUtil::getCanonicalEncoding(); "UTF-16" is little-endian.

#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

namespace platform {
struct QelContext;
}

/// Decodes a source. A byte-order mark is obeyed and dropped, malformed input becomes U+FFFD, and
/// an incomplete sequence at the very end is dropped.
class ZR_API ZRQelIStreamBuf : public ZRInputStreamBuf {
public:
  /// With a null `encoding` it is detected, and a source that can seek is read from its start.
  ZRQelIStreamBuf(std::istream* source, const char* encoding);
  ~ZRQelIStreamBuf() override;

  /// False if the encoding is unknown. Of a source whose encoding was named, nothing is read then.
  bool is_open() const { return context_ != nullptr; }

protected:
  size_t produce(char* target, size_t room) override;

private:
  static constexpr size_t kInputSize = 4096;

  bool init(const UnicodeString& encoding, bool bom);
  void initByDetection();

  std::istream* source_;
  std::unique_ptr<platform::QelContext> context_;
  std::array<char, kInputSize> inputBlock_;
};

/// The stream over a ZRQelIStreamBuf, with the detection of an encoding.
class ZR_API ZRQelIStream : public ZRStreamOver<std::istream, ZRQelIStreamBuf> {
public:
  ZRQelIStream(std::istream* source, const char* encoding) : ZRStreamOver(source, encoding) {}

  bool is_open() const { return buf_.is_open(); }

  /// Guesses the encoding from the next 2,048 bytes, and then seeks to position 0. Plain ASCII is
  /// reported as "UTF-8". `bom` tells whether there is a byte-order mark.
  static bool detectEncoding(std::istream* stream, UnicodeString& encoding, bool& bom);
  /// The same for a path or a URI.
  static bool detectEncoding(const char* path, UnicodeString& encoding, bool& bom);

  /// Where the conversion tables are. It has no effect on a platform whose tables are built in.
  static void setQelTablePath(const UnicodeString& path);
};

/// Encodes the code units written to it. A character that the encoding lacks becomes '?', or U+3013
/// if it is wide and that exists. Text reaches the target when a block is full, on a flush and at
/// destruction; a NUL, a high surrogate or half a code unit at the very end never does.
class ZR_API ZRQelOStreamBuf : public std::streambuf {
public:
  /// What each CR, LF and CR LF becomes.
  enum LF_CONVERT : int { LF_TO_LF = 0, LF_TO_CR = 1, LF_TO_CRLF = 2, LF_UNCHANGED = 3 };

  /// With `bom`, text in a Unicode form begins with a byte-order mark. With `approximate`, a
  /// character that the encoding lacks becomes a similar one where there is one.
  ZRQelOStreamBuf(std::ostream* target, const char* encoding, bool bom, LF_CONVERT mode,
                  bool approximate);
  ~ZRQelOStreamBuf() override;

  /// False if the encoding is unknown; writing text then fails.
  bool is_open() const { return context_ != nullptr; }

  /// No more than `limit` bytes reach the target, and no part of a character. 0 means no limit.
  void setLimit(size_t limit) { limit_ = limit; }
  /// The bytes produced so far, without pending text. Past the limit the count is not exact.
  size_t getOutputLength() const { return outputLength_; }

  /// Each of these four first converts what is pending.
  bool isLimitOver() const;
  std::ostream* getOutputStream() const;
  /// These two write bytes unconverted, within the limit, and say whether all went well.
  bool writeRawBuffer(const char* data, size_t size);
  bool writeRawStream(std::istream& in);

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  static constexpr size_t kBlockSize = 4096;

  bool isPastLimit() const { return limit_ != 0 && outputLength_ > limit_; }
  bool convertPending(bool flush);
  bool convert(std::string_view units, bool flush);
  bool writeWithinLimit(std::string_view bytes);

  std::ostream* target_;
  std::unique_ptr<platform::QelContext> context_;
  size_t outputLength_ = 0;
  size_t limit_ = 0;
  std::array<char, kBlockSize> pending_;
};

/// The stream over a ZRQelOStreamBuf, which explains its functions. A target that fails, or a raw
/// source that breaks, sets the bad flag.
class ZR_API ZRQelOStream : public ZRStreamOver<std::ostream, ZRQelOStreamBuf> {
public:
  ZRQelOStream(std::ostream* target, const char* encoding, bool bom = false,
               ZRQelOStreamBuf::LF_CONVERT mode = ZRQelOStreamBuf::LF_UNCHANGED,
               bool approximate = false)
      : ZRStreamOver(target, encoding, bom, mode, approximate) {}

  bool is_open() const { return buf_.is_open(); }

  ZRQelOStream& writeString(const UnicodeString& text);
  ZRQelOStream& writeRawBuffer(const char* data, size_t size);
  ZRQelOStream& writeRawStream(std::istream& source);

  void setLimit(size_t limit) { buf_.setLimit(limit); }
  bool isLimitOver() const { return buf_.isLimitOver(); }
  size_t getOutputLength() const { return buf_.getOutputLength(); }
  std::ostream* getOutputStream() const { return buf_.getOutputStream(); }
};

}  // namespace DAZodadeNS
