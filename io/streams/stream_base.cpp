#include "dazodade/io/stream_base.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace DAZodadeNS {

ZRStreamBuf::int_type ZRStreamBuf::endOfInput() {
  if (broken_ && stream_) stream_->setstate(std::ios::badbit);
  return traits_type::eof();
}

size_t ZRStreamBuf::readFrom(std::istream& source, char* target, size_t size) {
  if (broken_) return 0;
  try {
    source.read(target, static_cast<std::streamsize>(size));
  } catch (...) {
    // The source's owner has asked it for exceptions. Its flags tell the same.
  }
  if (source.bad()) setBroken();
  return static_cast<size_t>(source.gcount());
}

ZRInputStreamBuf::ZRInputStreamBuf(size_t putBackSize, size_t blockSize)
    : putBackSize_(putBackSize),
      blockSize_(blockSize),
      storage_(std::make_unique_for_overwrite<char[]>(putBackSize + blockSize)) {
  restart();
}

void ZRInputStreamBuf::restart() {
  setg(block(), block(), block());
  setBroken(false);
}

ZRInputStreamBuf::int_type ZRInputStreamBuf::underflow() {
  if (gptr() == egptr()) {
    keepForPutBack(eback(), gptr());
    const size_t count = produce(block(), blockSize_);
    if (count == 0) return endOfInput();
    setg(eback(), block(), block() + count);
  }
  return traits_type::to_int_type(*gptr());
}

std::streamsize ZRInputStreamBuf::xsgetn(char* target, std::streamsize count) {
  if (count <= 0) return 0;
  char* next = target + takeBuffered(target, count);
  while (const size_t missing = target + count - next) {
    if (missing < blockSize_) {
      if (underflow() == traits_type::eof()) break;
      next += takeBuffered(next, missing);
    } else if (const size_t produced = produce(next, missing)) {
      next += produced;
      keepForPutBack(target, next);
    } else {
      endOfInput();
      break;
    }
  }
  return next - target;
}

void ZRInputStreamBuf::keepForPutBack(const char* begin, const char* end) {
  const size_t kept = std::min<size_t>(end - begin, putBackSize_);
  std::memmove(block() - kept, end - kept, kept);
  setg(block() - kept, block(), block());
}

size_t ZRInputStreamBuf::takeBuffered(char* target, size_t count) {
  count = std::min<size_t>(count, egptr() - gptr());
  std::memcpy(target, gptr(), count);
  gbump(static_cast<int>(count));
  return count;
}

}  // namespace DAZodadeNS
