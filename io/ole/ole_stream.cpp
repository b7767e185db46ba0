#include "dazodade/io/ole_stream.h"

#include <algorithm>
#include <climits>

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 10;
constexpr size_t kBlockSize = 4096;

}  // namespace

ZROleStreamBuf::ZROleStreamBuf(ZROleCompStream* stream, int limit)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize),
      source_(stream),
      allowed_(limit < 0 ? INT_MAX : limit) {}

size_t ZROleStreamBuf::produce(char* target, size_t room) {
  if (!source_ || allowed_ == 0) return 0;
  const auto wanted = static_cast<unsigned>(std::min(room, allowed_));
  const int count = std::max(source_->OLEread(reinterpret_cast<unsigned char*>(target), wanted), 0);
  if (count == 0 && source_->OLEtell() < source_->GetStreamSize()) setBroken();
  allowed_ -= count;
  return count;
}

}  // namespace DAZodadeNS
