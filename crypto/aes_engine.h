// The steps of AES that a processor may have instructions for. The key expansion and the modes are
// written once, on top of these.

#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace DAZodadeNS::crypto {

constexpr size_t kAesBlockSize = 16;
using AesBlock = std::array<unsigned char, kAesBlockSize>;

/// Four columns, each with its first row in the low byte.
using AesColumns = std::array<uint32_t, 4>;

/// The round keys in the order of their use. For decryption they are those of the equivalent
/// inverse cipher (FIPS 197, 5.3.5).
struct AesKeySchedule {
  static constexpr int kMostRounds = 14;

  int rounds;
  std::array<AesColumns, kMostRounds + 1> roundKeys;
};

struct AesEngine {
  /// In CBC mode from `iv`, or in ECB mode if that is null. `output` may be `input`.
  using Cipher = void(const AesKeySchedule& keys, const AesBlock* iv, const unsigned char* input,
                      size_t blocks, unsigned char* output);

  uint32_t (*subWord)(uint32_t word);
  void (*invMixColumns)(AesColumns& columns);
  Cipher* encrypt;
  Cipher* decrypt;
};

extern const AesEngine kPortableAes;
#ifdef __x86_64__
extern const AesEngine kX86Aes;
#endif

/// The product with x in the field of AES.
constexpr uint8_t xtime(uint8_t value) {
  constexpr unsigned kPolynomial = 0x11B;
  return (value << 1) ^ (value >> (CHAR_BIT - 1)) * kPolynomial;
}

}  // namespace DAZodadeNS::crypto
