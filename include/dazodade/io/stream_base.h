// What the streams have in common. Each is a buffer class that does the work and a thin stream
// class that holds it. Unless a class says otherwise it cannot seek, does not own what it reads
// from or writes to, and is used by one thread at a time.
//
// A broken source is not a short one: an input stream that meets corrupt data, a premature end or a
// failed read hands out the good bytes it has, and then ends with its bad flag set. It throws
// nothing, however it is read.

#pragma once

#include <cstddef>
#include <ios>
#include <memory>
#include <streambuf>
#include <type_traits>
#include <utility>

#include "dazodade/export.h"

namespace DAZodadeNS {

/// A stream buffer that can tell its stream why the input ended. A standard buffer has only one way
/// to do that, an exception, which loses the count of a read and escapes from an iterator.
class ZR_API ZRStreamBuf : public std::streambuf {
public:
  ZRStreamBuf(const ZRStreamBuf&) = delete;
  ZRStreamBuf& operator=(const ZRStreamBuf&) = delete;

  /// Whether the data is known to break off. There may still be good bytes to read.
  bool isBroken() const { return broken_; }
  /// The stream whose bad flag is set when a read reaches the break. The library's streams see to
  /// this; a host calls it if it puts a buffer under a stream of its own.
  void reportTo(std::ios* stream) { stream_ = stream; }

protected:
  ZRStreamBuf() = default;

  void setBroken(bool broken = true) { broken_ = broken; }
  /// To be called when a read finds no more bytes. Returns end of file.
  int_type endOfInput();
  /// Reads `size` bytes, or fewer if `source` ends. If it ends bad this buffer is broken too, and
  /// reads no more.
  size_t readFrom(std::istream& source, char* target, size_t size);

private:
  std::ios* stream_ = nullptr;
  bool broken_ = false;
};

/// An input buffer that is refilled block by block, and keeps the last bytes read so that they can
/// be put back. A read of a block or more goes straight into the caller's memory.
class ZR_API ZRInputStreamBuf : public ZRStreamBuf {
protected:
  ZRInputStreamBuf(size_t putBackSize, size_t blockSize);

  /// Puts the next bytes at `target`, where there is room for at least a block, and returns their
  /// count: 0 only at the end. It may be called again after that, and after setBroken().
  virtual size_t produce(char* target, size_t room) = 0;
  /// Forgets the buffered bytes and a break, when the source has been moved.
  void restart();

  int_type underflow() override;
  std::streamsize xsgetn(char* target, std::streamsize count) override;

private:
  char* block() const { return storage_.get() + putBackSize_; }
  void keepForPutBack(const char* begin, const char* end);
  size_t takeBuffered(char* target, size_t count);

  size_t putBackSize_;
  size_t blockSize_;
  std::unique_ptr<char[]> storage_;
};

/// A standard `Stream` that holds its `Buffer`.
template <class Stream, class Buffer>
class ZR_API ZRStreamOver : public Stream {
protected:
  template <class... Arguments>
  explicit ZRStreamOver(Arguments&&... arguments)
      : Stream(nullptr), buf_(std::forward<Arguments>(arguments)...) {
    this->rdbuf(&buf_);
    if constexpr (std::is_base_of_v<ZRStreamBuf, Buffer>) buf_.reportTo(this);
  }

  Buffer buf_;
};

}  // namespace DAZodadeNS
