/*
 * Converts the bytes of a source stream to UTF-16 and hands the units out as bytes in native
 * order. produce() refills input_ only when the converter has nothing left over from the last
 * block, and loops until units come out or the source ends. It then gives the converter up.
 */
#include "dazodade/io/icu_stream.h"

#include <cstring>

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 8;
constexpr size_t kBlockUnits = 4096;

}  // namespace

ZRICUIStreamBuf::ZRICUIStreamBuf(std::istream* source, const char* encoding)
    : ZRInputStreamBuf(kPutBackSize, kBlockUnits * sizeof(char16_t)), source_(source) {
  UErrorCode error = U_ZERO_ERROR;
  if (source && encoding && *encoding) converter_.adoptInstead(ucnv_open(encoding, &error));
}

size_t ZRICUIStreamBuf::produce(char* target, size_t /*room*/) {
  while (is_open() && (hasMore_ || !sourceEnded_)) {
    if (!hasMore_) {
      input_ = {inputBlock_.data(), readFrom(*source_, inputBlock_.data(), kInputSize)};
      sourceEnded_ = input_.size() < kInputSize;
    }
    // The target may be the caller's, and need not be aligned.
    char16_t units[kBlockUnits];
    char16_t* end = units;
    const char* next = input_.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.getAlias(), &end, std::end(units), &next, next + input_.size(),
                   nullptr, static_cast<UBool>(sourceEnded_ && !isBroken()), &error);
    input_.remove_prefix(next - input_.data());
    // On overflow, units or input are left over and must be drained before the next read.
    hasMore_ = error == U_BUFFER_OVERFLOW_ERROR;
    if (const size_t size = (end - units) * sizeof(char16_t)) {
      std::memcpy(target, units, size);
      return size;
    }
  }
  converter_.adoptInstead(nullptr);
  return 0;
}

}  // namespace DAZodadeNS
