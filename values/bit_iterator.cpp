/*
 * Measures runs of equal bits and overwrites bits in a byte array, counting from the highest bit
 * of each byte. Reading and writing share the bytes but advance separate bit positions.
 */
#include "dazodade/values/bit_iterator.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace DAZodadeNS {
namespace {

constexpr int kByteBits = 8;

constexpr uint8_t byteOf(bool bit) {
  return bit ? UINT8_MAX : 0;
}

}  // namespace

int ZRUtil::BitIterator::countRun(bool bit, int limit) {
  // The limit is a bit position, not a length.
  if (limit < 0) limit = size_;
  const int start = fetchPos_;
  while (fetchPos_ < limit) {
    const int offset = fetchPos_ % kByteBits;
    const int left = kByteBits - offset;
    // Equal bits become zeros with the current bit on top: looking for ones, 11100000 turns into
    // 00011111, a run of 3. The shift adds zeros below, hence the cap at `left`.
    const auto others =
        static_cast<uint8_t>((bytes_[fetchPos_ / kByteBits] ^ byteOf(bit)) << offset);
    fetchPos_ += std::min({std::countl_zero(others), left, limit - fetchPos_});
    if (others) break;
  }
  return fetchPos_ - start;
}

// Writes the low `count` bits, highest first.
void ZRUtil::BitIterator::patch(uint32_t bits, int count) {
  while (count > 0) {
    const int left = kByteBits - patchPos_ % kByteBits;
    const int width = std::min(count, left);
    count -= width;
    const uint32_t mask = ((1U << width) - 1) << (left - width);
    uint8_t& byte = bytes_[patchPos_ / kByteBits];
    byte = static_cast<uint8_t>((byte & ~mask) | (bits >> count << (left - width) & mask));
    patchPos_ += width;
  }
}

void ZRUtil::BitIterator::patchFill(bool bit, int count) {
  if (count <= 0) return;
  const int head = std::min(count, bitsToBoundary(patchPos_));
  const int wholeBytes = (count - head) / kByteBits;
  patch(byteOf(bit), head);
  std::fill_n(bytes_ + patchPos_ / kByteBits, wholeBytes, byteOf(bit));
  patchPos_ += wholeBytes * kByteBits;
  patch(byteOf(bit), (count - head) % kByteBits);
}

}  // namespace DAZodadeNS
