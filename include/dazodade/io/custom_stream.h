#pragma once

#include <array>
#include <istream>

#include "dazodade/export.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

/// The host's end of a ZRCustomStream.
class ZR_API ZRCustomStreamController {
public:
  virtual ~ZRCustomStreamController() = default;

  /// These two are for the host's own use: the library never calls them.
  virtual bool open() = 0;
  virtual void close() = 0;
  /// Puts up to `size` bytes at `buffer` and returns their count: 0 at the end, negative on an
  /// error.
  virtual int read(char* buffer, int size) = 0;
  /// Any result but `size` is a failure.
  virtual int write(const char* data, int size) = 0;
};

/// Reads and writes through a controller, which must outlive it. Written bytes reach the controller
/// when a chunk is full and at destruction, **not on a flush**. Both positions tell the number of
/// bytes written.
class ZR_API ZRCustomStreamBuf : public ZRInputStreamBuf {
public:
  explicit ZRCustomStreamBuf(ZRCustomStreamController* controller);
  ~ZRCustomStreamBuf() override;

  bool is_open() const { return true; }

protected:
  size_t produce(char* target, size_t room) override;
  int_type overflow(int_type c) override;
  pos_type seekoff(off_type offset, std::ios::seekdir origin, std::ios::openmode which) override;

private:
  static constexpr int kWriteSize = 8202;

  bool flushBuffer();
  void startChunk();

  ZRCustomStreamController* controller_;
  off_type written_ = 0;
  std::array<char, kWriteSize> chunk_;
};

/// The stream over a ZRCustomStreamBuf. The controller stays the caller's.
class ZR_API ZRCustomStream : public ZRStreamOver<std::iostream, ZRCustomStreamBuf> {
public:
  explicit ZRCustomStream(ZRCustomStreamController* controller) : ZRStreamOver(controller) {}

  bool is_open() const { return buf_.is_open(); }
};

}  // namespace DAZodadeNS
