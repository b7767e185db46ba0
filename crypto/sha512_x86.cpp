// SHA-512 and SHA-384 compiled for BMI2: the portable rounds, but with rorx, which rotates into a
// new register without touching the flags. The rounds are mostly rotations of 64-bit words, and
// this takes about a fifth off their time.

#ifdef __x86_64__

#include "crypto/sha.h"
#include "crypto/sha2_rounds.h"

namespace DAZodadeNS::crypto {

// Flattening compiles every step of the rounds into this one function, for BMI2; the same steps
// elsewhere stay as they are.
[[gnu::target("bmi2"), gnu::flatten]] void compressSha512Bmi2(Sha512Hash& hash,
                                                              const unsigned char* blocks,
                                                              size_t count) {
  compress<Sha512>(hash, blocks, count);
}

}  // namespace DAZodadeNS::crypto

#endif
