#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <span>
#include <string>

#include "dazodade/export.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

class Inflater;

/// Decompresses raw deflate data (RFC 1951) that lies in memory. Bytes after its end are ignored,
/// and no data at all is an empty stream.
class ZR_API ZRInflaterStreamBuf : public ZRInputStreamBuf {
public:
  /// Without `copy`, `data` must outlive the buffer.
  ZRInflaterStreamBuf(const char* data, size_t length, bool copy);
  ~ZRInflaterStreamBuf() override;

  /// Starts again at the first byte.
  void reset();

protected:
  size_t produce(char* target, size_t room) override;

private:
  std::string copy_;
  std::span<const char> data_;
  std::span<const char> unread_;
  std::unique_ptr<Inflater> inflater_;
};

/// The stream over a ZRInflaterStreamBuf. Corrupt or cut-off data ends it with the bad flag set.
class ZR_API ZRInflaterStream : public ZRStreamOver<std::istream, ZRInflaterStreamBuf> {
public:
  ZRInflaterStream(const char* data, size_t length, bool copy) : ZRStreamOver(data, length, copy) {}

  /// Clears a failure and starts again at the first byte.
  void reset() {
    if (fail()) clear();
    buf_.reset();
  }
};

}  // namespace DAZodadeNS
