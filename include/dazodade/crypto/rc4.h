#pragma once

#include <array>
#include <cstdint>

#include "dazodade/export.h"

namespace DAZodadeNS {

/// The RC4 stream cipher. It is broken, and is here for the document formats that require it.
///
/// The object is plain data, for one thread at a time; a copy forks the keystream.
class ZR_API RC4_KEY {
public:
  /// `keyLength` is in bytes. No key at all acts as the single byte 0.
  RC4_KEY(int keyLength, const unsigned char* key);

  /// Encrypts or decrypts, going on in the keystream from the previous call. `output` may be
  /// `input`.
  void RC4(int length, const unsigned char* input, unsigned char* output);

private:
  uint32_t x_ = 0;
  uint32_t y_ = 0;
  std::array<uint32_t, 256> permutation_;
};

}  // namespace DAZodadeNS
