// AES with the processor's instructions. No address here depends on the key or the data.

#ifdef __x86_64__

#include "crypto/aes_engine.h"
#include "crypto/x86.h"

namespace DAZodadeNS::crypto {
namespace {

__m128i roundKey(const AesKeySchedule& keys, int round) {
  return loadVector(keys.roundKeys[round].data());
}

[[gnu::target("aes")]] uint32_t subWord(uint32_t word) {
  return _mm_cvtsi128_si32(_mm_aeskeygenassist_si128(_mm_set1_epi32(word), 0));
}

[[gnu::target("aes")]] void invMixColumns(AesColumns& columns) {
  storeVector(columns.data(), _mm_aesimc_si128(loadVector(columns.data())));
}

[[gnu::target("aes")]] void encrypt(const AesKeySchedule& keys, const AesBlock* iv,
                                    const unsigned char* input, size_t blocks,
                                    unsigned char* output) {
  const int rounds = keys.rounds;
  // Each CBC block waits for the one before, so the first round key joins the chain for free: it
  // goes in with the last round key of the previous block.
  const __m128i firstKey = roundKey(keys, 0);
  const __m128i lastAndFirstKey = roundKey(keys, rounds) ^ firstKey;
  __m128i chain = iv ? loadVector(iv) ^ firstKey : firstKey;
  for (size_t offset = 0; offset < blocks * kAesBlockSize; offset += kAesBlockSize) {
    __m128i state = loadVector(input + offset) ^ chain;
    for (int round = 1; round < rounds; ++round)
      state = _mm_aesenc_si128(state, roundKey(keys, round));
    state = _mm_aesenclast_si128(state, lastAndFirstKey);
    storeVector(output + offset, state ^ firstKey);
    if (iv) chain = state;
  }
}

// Decrypts `kCount` blocks side by side, which hides the latency of each round. `chain` is null in
// ECB mode.
template <size_t kCount>
[[gnu::target("aes")]] void decryptGroup(const AesKeySchedule& keys, __m128i* chain,
                                         const unsigned char* input, unsigned char* output) {
  __m128i states[kCount];
  for (size_t i = 0; i < kCount; ++i)
    states[i] = loadVector(input + i * kAesBlockSize) ^ roundKey(keys, 0);
  for (int round = 1; round < keys.rounds; ++round)
    for (__m128i& state : states) state = _mm_aesdec_si128(state, roundKey(keys, round));

  const __m128i lastKey = roundKey(keys, keys.rounds);
  for (size_t i = 0; i < kCount; ++i) {
    __m128i plainText = _mm_aesdeclast_si128(states[i], lastKey);
    if (chain) {
      plainText ^= *chain;
      *chain = loadVector(input + i * kAesBlockSize);
    }
    storeVector(output + i * kAesBlockSize, plainText);
  }
}

[[gnu::target("aes")]] void decrypt(const AesKeySchedule& keys, const AesBlock* iv,
                                    const unsigned char* input, size_t blocks,
                                    unsigned char* output) {
  constexpr size_t kGroup = 8;
  __m128i previous = iv ? loadVector(iv) : _mm_setzero_si128();
  __m128i* chain = iv ? &previous : nullptr;
  size_t done = 0;
  for (; done + kGroup <= blocks; done += kGroup)
    decryptGroup<kGroup>(keys, chain, input + done * kAesBlockSize, output + done * kAesBlockSize);
  for (; done < blocks; ++done)
    decryptGroup<1>(keys, chain, input + done * kAesBlockSize, output + done * kAesBlockSize);
}

}  // namespace

const AesEngine kX86Aes = {subWord, invMixColumns, encrypt, decrypt};

}  // namespace DAZodadeNS::crypto

#endif
