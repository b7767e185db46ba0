#pragma once

#include <array>
#include <cstdint>

namespace DAZodadeNS::platform {

/// A version 4 UUID (RFC 4122), its first three fields in little-endian order.
std::array<uint8_t, 16> createUuid();

}  // namespace DAZodadeNS::platform
