#include "dazodade/io/custom_stream.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 10;
constexpr int kReadSize = 8192;

}  // namespace

ZRCustomStreamBuf::ZRCustomStreamBuf(ZRCustomStreamController* controller)
    : ZRInputStreamBuf(kPutBackSize, kReadSize), controller_(controller) {
  startChunk();
}

ZRCustomStreamBuf::~ZRCustomStreamBuf() {
  try {
    flushBuffer();
  } catch (...) {
    // Nobody is left to tell, and letting it out would end the process.
  }
}

size_t ZRCustomStreamBuf::produce(char* target, size_t /*room*/) {
  if (isBroken()) return 0;
  const int count = controller_->read(target, kReadSize);
  if (count >= 0 && count <= kReadSize) return count;
  setBroken();
  return 0;
}

ZRCustomStreamBuf::int_type ZRCustomStreamBuf::overflow(int_type c) {
  if (c == traits_type::eof()) {
    flushBuffer();
    return c;
  }
  // A chunk that the controller has refused is still there.
  if (pptr() - pbase() == kWriteSize)
    return flushBuffer() ? sputc(traits_type::to_char_type(c)) : traits_type::eof();

  const auto pending = static_cast<int>(pptr() - pbase());
  setp(chunk_.data(), chunk_.data() + kWriteSize);
  pbump(pending);
  sputc(traits_type::to_char_type(c));
  return flushBuffer() ? c : traits_type::eof();
}

ZRCustomStreamBuf::pos_type ZRCustomStreamBuf::seekoff(off_type /*offset*/,
                                                       std::ios::seekdir /*origin*/,
                                                       std::ios::openmode /*which*/) {
  return written_ + (pptr() - pbase());
}

bool ZRCustomStreamBuf::flushBuffer() {
  const auto pending = static_cast<int>(pptr() - pbase());
  if (pending > 0 && controller_->write(pbase(), pending) != pending) return false;
  written_ += pending;
  startChunk();
  return true;
}

// The put area lacks the last byte, so that the byte which completes a chunk also sends it.
void ZRCustomStreamBuf::startChunk() {
  setp(chunk_.data(), chunk_.data() + kWriteSize - 1);
}

}  // namespace DAZodadeNS
