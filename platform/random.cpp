#include "platform/random.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

#include <sys/random.h>

namespace DAZodadeNS::platform {

std::array<uint8_t, 16> createUuid() {
  constexpr size_t kVersionByte = 7;
  constexpr size_t kVariantByte = 8;

  std::array<uint8_t, 16> bytes{};
  // A sandbox may forbid the system call.
  if (getrandom(bytes.data(), bytes.size(), 0) != std::ssize(bytes)) {
    std::random_device device;
    std::generate(bytes.begin(), bytes.end(), std::ref(device));
  }
  bytes[kVersionByte] = (bytes[kVersionByte] & 0x0F) | 0x40;
  bytes[kVariantByte] = (bytes[kVariantByte] & 0x3F) | 0x80;
  return bytes;
}

}  // namespace DAZodadeNS::platform
