#include "platform/random.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

#include <sys/random.h>

namespace DAZodadeNS::platform {

Uuid createUuid() {
  // The third field, which holds the version in its high nibble, is stored little-endian.
  constexpr size_t kVersionByte = 7;
  constexpr uint8_t kVersionMask = 0x0F;
  constexpr uint8_t kRandomVersion = 0x40;
  constexpr size_t kVariantByte = 8;
  constexpr uint8_t kVariantMask = 0x3F;
  constexpr uint8_t kStandardVariant = 0x80;

  Uuid bytes{};
  // A sandbox may forbid the system call.
  if (getrandom(bytes.data(), bytes.size(), 0) != std::ssize(bytes)) {
    std::random_device device;
    std::generate(bytes.begin(), bytes.end(), std::ref(device));
  }
  bytes[kVersionByte] = (bytes[kVersionByte] & kVersionMask) | kRandomVersion;
  bytes[kVariantByte] = (bytes[kVariantByte] & kVariantMask) | kStandardVariant;
  return bytes;
}

}  // namespace DAZodadeNS::platform
