// What the x86 forms share. Their functions name the instructions they need one by one: compiling
// a whole file for them would let those instructions into inline functions that other files use.

#pragma once

#include <immintrin.h>

namespace DAZodadeNS::crypto {

inline __m128i loadVector(const void* bytes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

inline void storeVector(void* bytes, __m128i vector) {
  _mm_storeu_si128(static_cast<__m128i*>(bytes), vector);
}

}  // namespace DAZodadeNS::crypto
