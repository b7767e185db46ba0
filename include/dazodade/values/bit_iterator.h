#pragma once

#include <climits>
#include <cstdint>
#include <limits>

#include "dazodade/export.h"
#include "dazodade/values/length.h"
#include "dazodade/values/util.h"

namespace DAZodadeNS {

/// Reads ("fetches") and writes ("patches") bit fields in a buffer, at two positions of their own.
/// Bit 0 is the top bit of the first byte. The buffer is the caller's, who keeps within it: its
/// size only serves as the default end.
class ZR_API ZRUtil::BitIterator {
public:
  BitIterator(uint8_t* bytes, int bitCount) : bytes_(bytes), size_(bitCount) {}
  /// For fetching only.
  BitIterator(const uint8_t* bytes, int bitCount)
      : bytes_(const_cast<uint8_t*>(bytes)),
        size_(bitCount),
        patchPos_(std::numeric_limits<int>::min()) {}

  /// `count` is 0 to 32.
  uint32_t fetch(int count = 1) {
    if (count <= 0) return 0;
    const uint32_t bits = bitField(bytes_, fetchPos_, count);
    fetchPos_ += count;
    return bits;
  }
  /// Fetches the bits that equal `bit`, up to the position `limit` (the end, if that is negative),
  /// and returns how many they were.
  int countRun(bool bit, int limit = -1);

  int getFetchPos() const { return fetchPos_; }
  void seekFetch(int position) { fetchPos_ = position; }
  void advanceFetch(int count) { fetchPos_ += count; }
  /// To a byte boundary.
  void advanceFetch() { fetchPos_ += bitsToBoundary(fetchPos_); }
  bool endFetch() const { return endFetch(size_); }
  bool endFetch(int limit) const { return fetchPos_ >= limit; }

  void patch(bool bit) { patch(bit, 1); }
  /// The low `count` bits, 1 to 32, of `bits`.
  void patch(uint32_t bits, int count);
  void patchFill(bool bit, int count);

  int getPatchPos() const { return patchPos_; }
  void seekPatch(int position) { patchPos_ = position; }
  void advancePatch(int count) { patchPos_ += count; }
  /// To a byte boundary.
  void advancePatch() { patchPos_ += bitsToBoundary(patchPos_); }
  bool endPatch() const { return endPatch(size_); }
  bool endPatch(int limit) const { return patchPos_ >= limit; }

private:
  static int bitsToBoundary(ZRInt position) { return -position & (CHAR_BIT - 1); }

  uint8_t* bytes_;
  int size_;
  ZRInt fetchPos_;
  ZRInt patchPos_;
};

}  // namespace DAZodadeNS
