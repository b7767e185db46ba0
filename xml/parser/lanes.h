// Sixteen characters examined at once. All markup is ASCII, so each code unit is first narrowed to
// one byte; a comparison then yields a mask with one bit for each unit.

#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DAZodadeNS::markup {

constexpr int kLaneCount = 16;
using Lanes = int8_t __attribute__((vector_size(kLaneCount)));

/// Ends every buffer that is searched. It is no character of XML, and so is all but never found in
/// one. At least kPadding units can be read from it on.
constexpr char16_t kSentinel = 0xFFFF;
constexpr size_t kPadding = 3 * kLaneCount;

inline Lanes loadBytes(const void* bytes) {
  Lanes lanes;
  std::memcpy(&lanes, bytes, sizeof lanes);
  return lanes;
}

/// Narrows with signed saturation: no other unit becomes like the sentinel, or like one below DEL.
inline Lanes loadUnits(const char16_t* units) {
#ifdef __SSE2__
  return Lanes(
      _mm_packs_epi16(__m128i(loadBytes(units)), __m128i(loadBytes(units + kLaneCount / 2))));
#else
  Lanes lanes;
  for (int i = 0; i < kLaneCount; ++i)
    lanes[i] = std::clamp<int>(int16_t(units[i]), INT8_MIN, INT8_MAX);
  return lanes;
#endif
}

inline Lanes isInRange(Lanes lanes, char first, char last) {
  return (lanes > int8_t(first - 1)) & (lanes < int8_t(last + 1));
}

/// The sign bits of the lanes.
inline unsigned toMask(Lanes lanes) {
#ifdef __SSE2__
  return _mm_movemask_epi8(__m128i(lanes));
#else
  unsigned mask = 0;
  for (int i = 0; i < kLaneCount; ++i) mask |= unsigned{lanes[i] < 0} << i;
  return mask;
#endif
}

/// The first of `stops`, which are ASCII, or the sentinel.
template <class... Stops>
inline const char16_t* findFirstOf(const char16_t* units, Stops... stops) {
  for (;; units += kLaneCount) {
    const Lanes lanes = loadUnits(units);
    const Lanes found = ((lanes == int8_t(kSentinel)) | ... | (lanes == int8_t(stops)));
    if (const unsigned mask = toMask(found)) return units + std::countr_zero(mask);
  }
}

}  // namespace DAZodadeNS::markup
