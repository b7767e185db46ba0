/*
 * Compresses what is written into gzip data for a stream of the caller's or a file of its own.
 * Bytes gather in pending_, and overflow() passes them through encodeBuffer(), whose output
 * collects in output_. finish() completes the data once, from sync() or the destructor. After
 * that, or after a failure, stop() takes the put area away, so each further write lands in
 * overflow() and is refused.
 */
#include "dazodade/io/gzip_stream.h"

#include "foundation/text.h"
#include "io/streams/stream_util.h"
#include "platform/file.h"
#include "values/zlib_stream.h"

namespace DAZodadeNS {

ZRGzipOStreamBuf::ZRGzipOStreamBuf(const UnicodeString& path)
    : file_(platform::openFileStream<std::ofstream>(toUtf8(path), std::ios::trunc)),
      target_(*file_) {
  start();
}

ZRGzipOStreamBuf::ZRGzipOStreamBuf(std::ostream& target) : target_(target) {
  start();
}

ZRGzipOStreamBuf::~ZRGzipOStreamBuf() {
  finish();
}

ZRGzipOStreamBuf::int_type ZRGzipOStreamBuf::overflow(int_type c) {
  if (state_ == State::OPEN && !encodeBuffer(false)) stop(State::FAILED);
  if (state_ != State::OPEN) return traits_type::eof();
  // encodeBuffer() has emptied the put area, so sputc() finds room and does not come back here.
  return c == traits_type::eof() ? traits_type::not_eof(c) : sputc(traits_type::to_char_type(c));
}

// A flush completes the compressed data, so nothing can be written after it.
int ZRGzipOStreamBuf::sync() {
  finish();
  return hasFailed() ? -1 : 0;
}

void ZRGzipOStreamBuf::start() {
  deflater_ = std::make_unique<Deflater>(ZlibWrapper::GZIP, MAX_MEM_LEVEL);
  setp(pending_.data(), pending_.data() + kBlockSize);
  if (target_.fail()) stop(State::FAILED);
}

// The target gets full blocks, and the rest at the end.
bool ZRGzipOStreamBuf::encodeBuffer(bool isLast) {
  std::span<const char> input(pbase(), pptr());
  // Only the pointers go back; `input` still covers the bytes, which stay in place until the next
  // write.
  setp(pbase(), epptr());
  for (;;) {
    const std::span<char> room = std::span(output_).subspan(outputCount_);
    const ZlibStep step = isLast ? deflater_->finish(input, room) : deflater_->deflate(input, room);
    outputCount_ += step.produced;
    if (step.status == ZlibStep::FAILED) return false;
    // Here the input is used up while output_ is not yet due. That is normal between blocks, but
    // the last call must reach FINISHED.
    if (step.status == ZlibStep::NEEDS_INPUT) return !isLast;
    if (!writeTo(target_, {output_.data(), std::exchange(outputCount_, 0)})) return false;
    if (step.status == ZlibStep::FINISHED) return true;
  }
}

void ZRGzipOStreamBuf::finish() {
  if (state_ != State::OPEN) return;
  // Nobody else can find out whether the last bytes reach a file of our own.
  const bool succeeded = encodeBuffer(true) && !(file_ && file_->flush().fail());
  stop(succeeded ? State::FINISHED : State::FAILED);
}

void ZRGzipOStreamBuf::stop(State state) {
  state_ = state;
  deflater_.reset();
  setp(nullptr, nullptr);
}

ZRGzipOStream::ZRGzipOStream(const UnicodeString& path) : ZRStreamOver(path) {
  if (buf_.hasFailed()) setstate(badbit);
}

ZRGzipOStream::ZRGzipOStream(std::ostream& target) : ZRStreamOver(target) {
  if (buf_.hasFailed()) setstate(badbit);
}

}  // namespace DAZodadeNS
