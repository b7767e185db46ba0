#pragma once

#include <array>
#include <istream>
#include <string_view>

#include <unicode/ucnv.h>

#include "dazodade/export.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

/// Decodes a source through an ICU converter, and delivers UTF-16 in the machine's byte order.
/// Malformed input becomes the converter's substitution character.
class ZR_API ZRICUIStreamBuf : public ZRInputStreamBuf {
public:
  ZRICUIStreamBuf(std::istream* source, const char* encoding);

  /// False if ICU does not know the encoding, and again once a read has met the end.
  bool is_open() const { return converter_.isValid(); }

protected:
  size_t produce(char* target, size_t room) override;

private:
  static constexpr size_t kInputSize = 4096;

  std::istream* source_;
  icu::LocalUConverterPointer converter_;
  std::array<char, kInputSize> inputBlock_;
  std::string_view input_;
  bool sourceEnded_ = false;
  /// The last step ran out of room, so the converter has more to give for the same input.
  bool hasMore_ = false;
};

/// The stream over a ZRICUIStreamBuf. An unknown encoding or a null source gives a stream that is
/// not open and reads nothing.
class ZR_API ZRICUIStream : public ZRStreamOver<std::istream, ZRICUIStreamBuf> {
public:
  ZRICUIStream(std::istream* source, const char* encoding) : ZRStreamOver(source, encoding) {}

  bool is_open() const { return buf_.is_open(); }
};

}  // namespace DAZodadeNS
