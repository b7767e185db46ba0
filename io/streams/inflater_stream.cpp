/*
 * Inflates raw deflate data held in memory, where unread_ shrinks as the inflater advances and
 * data_ keeps the whole input for reset().
 */
#include "dazodade/io/inflater_stream.h"

#include "values/zlib_stream.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 10;
constexpr size_t kBlockSize = 4096;

}  // namespace

ZRInflaterStreamBuf::ZRInflaterStreamBuf(const char* data, size_t length, bool copy)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize),
      data_(copy ? copy_.assign(data, length).data() : data, length),
      unread_(data_),
      inflater_(std::make_unique<Inflater>(ZlibWrapper::RAW)) {}

ZRInflaterStreamBuf::~ZRInflaterStreamBuf() = default;

void ZRInflaterStreamBuf::reset() {
  inflater_->reset();
  unread_ = data_;
  restart();
}

size_t ZRInflaterStreamBuf::produce(char* target, size_t room) {
  // Empty input counts as an empty stream, not as a broken one.
  if (data_.empty()) return 0;
  const ZlibStep step = inflater_->inflate(unread_, {target, room});
  // All the input is in memory already, so a need for more means that the data is cut off.
  if (step.status == ZlibStep::NEEDS_INPUT || step.status == ZlibStep::FAILED) setBroken();
  return step.produced;
}

}  // namespace DAZodadeNS
