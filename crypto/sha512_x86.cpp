// SHA-512 with the rotations of BMI2, which touch no flags and keep their source: the same rounds
// as the portable form, in about a fifth fewer instructions.

#ifdef __x86_64__

#include "crypto/sha.h"
#include "crypto/sha2_rounds.h"

namespace DAZodadeNS::crypto {

[[gnu::target("bmi2"), gnu::flatten]] void compressSha512X86(Sha512Hash& hash,
                                                             const unsigned char* blocks,
                                                             size_t count) {
  sha2::compress<sha2::Sha512>(hash, blocks, count);
}

}  // namespace DAZodadeNS::crypto

#endif
