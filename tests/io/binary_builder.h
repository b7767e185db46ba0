#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace DAZodadeNS::test {

/// The bytes of the given 16- or 32-bit fields, little-endian unless told otherwise.
template <size_t kSize>
std::string fields(std::initializer_list<uint64_t> values, bool bigEndian = false) {
  std::string bytes;
  for (const uint64_t value : values) {
    for (size_t i = 0; i < kSize; ++i) bytes += static_cast<char>(value >> 8 * i);
    if (bigEndian) std::reverse(bytes.end() - kSize, bytes.end());
  }
  return bytes;
}

inline std::string patched(std::string bytes, size_t offset, const std::string& patch) {
  return bytes.replace(offset, patch.size(), patch);
}

}  // namespace DAZodadeNS::test
