// The streams of an entry. Each has the entry's stored bytes to itself, so it needs no archive.

#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <utility>

#include "dazodade/io/inflater_stream.h"

#include "io/streams/str_stream.h"

namespace DAZodadeNS {

struct ZipData {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  /// False if the archive holds less than the entry.
  bool isWhole = false;
};

class ZipDataBuf : private ZipData, public ZRStrStream::StrStreamBuf {
public:
  explicit ZipDataBuf(ZipData data)
      : ZipData(std::move(data)), StrStreamBuf(bytes.get(), size, false) {
    setBroken(!isWhole);
  }

protected:
  int_type underflow() override { return endOfInput(); }
};

class ZipDataStream : public ZRStreamOver<std::istream, ZipDataBuf> {
public:
  explicit ZipDataStream(ZipData data) : ZRStreamOver(std::move(data)) {}

  void rewind() {
    clear();
    buf_.rewind();
  }
};

/// Deflate data marks its own end, so the inflater notices if it is cut short.
class ZipInflaterStream : private ZipData, public ZRInflaterStream {
public:
  explicit ZipInflaterStream(ZipData data)
      : ZipData(std::move(data)), ZRInflaterStream(bytes.get(), size, false) {}
};

}  // namespace DAZodadeNS
