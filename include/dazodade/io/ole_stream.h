#pragma once

#include <cstddef>
#include <istream>

#include "dazodade/export.h"
#include "dazodade/io/compound_file.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

/// The buffer behind ZROleStream.
class ZR_API ZROleStreamBuf : public ZRInputStreamBuf {
public:
  ZROleStreamBuf(ZROleCompStream* stream, int limit);

protected:
  size_t produce(char* target, size_t room) override;

private:
  ZROleCompStream* source_;
  size_t allowed_;
};

/// Reads a compound stream, which it does not own, from where that stands: `limit` bytes at most,
/// or all if that is negative.
class ZR_API ZROleStream : public ZRStreamOver<std::istream, ZROleStreamBuf> {
public:
  explicit ZROleStream(ZROleCompStream* stream, int limit = -1) : ZRStreamOver(stream, limit) {}
};

}  // namespace DAZodadeNS
