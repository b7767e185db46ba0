// Integers in a stated byte order, at any alignment.

#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace DAZodadeNS::platform {

/// Turns a value between the processor's byte order and `order`, in either direction.
template <std::endian order, std::unsigned_integral Word>
Word reordered(Word word) {
  if constexpr (order == std::endian::native || sizeof word == sizeof(uint8_t)) return word;
  if constexpr (sizeof word == sizeof(uint16_t)) return __builtin_bswap16(word);
  if constexpr (sizeof word == sizeof(uint32_t)) return __builtin_bswap32(word);
  if constexpr (sizeof word == sizeof(uint64_t)) return __builtin_bswap64(word);
}

template <std::endian order, std::unsigned_integral Word>
Word load(const void* bytes) {
  Word word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return reordered<order>(word);
}

template <std::endian order, std::unsigned_integral Word>
void store(void* bytes, Word word) {
  word = reordered<order>(word);
  std::memcpy(bytes, &word, sizeof word);
}

template <std::unsigned_integral Word>
Word loadLittleEndian(const void* bytes) {
  return load<std::endian::little, Word>(bytes);
}

template <std::unsigned_integral Word>
Word loadBigEndian(const void* bytes) {
  return load<std::endian::big, Word>(bytes);
}

}  // namespace DAZodadeNS::platform
