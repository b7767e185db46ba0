#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace DAZodadeNS::platform {

inline constexpr size_t kUuidSize = 16;
using Uuid = std::array<uint8_t, kUuidSize>;

/// A version 4 UUID (RFC 4122), its first three fields in little-endian order.
Uuid createUuid();

}  // namespace DAZodadeNS::platform
