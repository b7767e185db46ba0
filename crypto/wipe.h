#pragma once

#include <cstring>
#include <type_traits>

namespace DAZodadeNS::crypto {

/// Zeroes `secret`, even when it is about to die and the compiler would drop an ordinary store.
template <class T>
void wipe(T& secret) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(static_cast<void*>(&secret), 0, sizeof secret);
  asm volatile("" : : "r"(&secret) : "memory");
}

}  // namespace DAZodadeNS::crypto
