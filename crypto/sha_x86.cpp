// SHA-1 and SHA-256 with the processor's instructions, which take the message schedule in groups of
// four words. Only the latest four groups are kept.

#ifdef __x86_64__

#include "crypto/sha.h"
#include "crypto/x86.h"

namespace DAZodadeNS::crypto {
namespace {

constexpr size_t kBlockSize = 64;
// Twenty steps of SHA-1 use one function: five groups of four words.
constexpr int kGroupsPerStage = 5;

struct Sha1Registers {
  __m128i abcd;
  // The next group's e comes from the a of four steps ago, which is kept here. Before the first
  // group of a block it is e itself.
  __m128i earlier;
  __m128i w[4];
};

// The twenty steps that use function number `kStage`.
template <int kStage>
[[gnu::target("sha,sse4.1"), gnu::always_inline]] inline void runSha1Stage(
    Sha1Registers& registers, const unsigned char* block) {
  const __m128i reverseBytes = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  auto& [abcd, earlier, w] = registers;
#pragma GCC unroll 5
  for (int group = kGroupsPerStage * kStage; group < kGroupsPerStage * (kStage + 1); ++group) {
    __m128i& words = w[group % 4];
    if (group < 4) {
      words = _mm_shuffle_epi8(loadVector(block + group * sizeof words), reverseBytes);
    } else {
      words = _mm_sha1msg1_epu32(words, w[(group - 3) % 4]) ^ w[(group - 2) % 4];
      words = _mm_sha1msg2_epu32(words, w[(group - 1) % 4]);
    }
    const __m128i wordsPlusE =
        group == 0 ? _mm_add_epi32(earlier, words) : _mm_sha1nexte_epu32(earlier, words);
    earlier = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, wordsPlusE, kStage);
  }
}

[[gnu::target("sha,sse4.1")]] void compressSha256Block(__m128i& abef, __m128i& cdgh,
                                                       const unsigned char* block) {
  const __m128i swapBytes = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  const __m128i abefBefore = abef;
  const __m128i cdghBefore = cdgh;
  __m128i w[4];
#pragma GCC unroll 16
  for (size_t group = 0; group < kSha256Constants.size() / 4; ++group) {
    __m128i& words = w[group % 4];
    if (group < 4) {
      words = _mm_shuffle_epi8(loadVector(block + group * sizeof words), swapBytes);
    } else {
      const __m128i sevenBack = _mm_alignr_epi8(w[(group - 1) % 4], w[(group - 2) % 4], 4);
      words = _mm_add_epi32(_mm_sha256msg1_epu32(words, w[(group - 3) % 4]), sevenBack);
      words = _mm_sha256msg2_epu32(words, w[(group - 1) % 4]);
    }
    const __m128i input = _mm_add_epi32(words, loadVector(&kSha256Constants[4 * group]));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(input, input));
  }
  abef = _mm_add_epi32(abef, abefBefore);
  cdgh = _mm_add_epi32(cdgh, cdghBefore);
}

// The instructions want the first of four words in the highest lane.
__m128i pack(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth) {
  return _mm_set_epi32(first, second, third, fourth);
}

std::array<uint32_t, 4> unpack(__m128i vector) {
  std::array<uint32_t, 4> words;
  storeVector(words.data(), _mm_shuffle_epi32(vector, _MM_SHUFFLE(0, 1, 2, 3)));
  return words;
}

}  // namespace

[[gnu::target("sha,sse4.1")]] void compressSha1X86(Sha1Hash& hash, const unsigned char* blocks,
                                                   size_t count) {
  __m128i abcd = pack(hash[0], hash[1], hash[2], hash[3]);
  __m128i e = pack(hash[4], 0, 0, 0);
  for (const unsigned char* block = blocks; count > 0; --count, block += kBlockSize) {
    Sha1Registers registers = {abcd, e, {}};
    runSha1Stage<0>(registers, block);
    runSha1Stage<1>(registers, block);
    runSha1Stage<2>(registers, block);
    runSha1Stage<3>(registers, block);
    abcd = _mm_add_epi32(registers.abcd, abcd);
    e = _mm_sha1nexte_epu32(registers.earlier, e);
  }
  const auto [a, b, c, d] = unpack(abcd);
  hash = {a, b, c, d, unpack(e)[0]};
}

[[gnu::target("sha,sse4.1")]] void compressSha256X86(Sha256Hash& hash, const unsigned char* blocks,
                                                     size_t count) {
  __m128i abef = pack(hash[0], hash[1], hash[4], hash[5]);
  __m128i cdgh = pack(hash[2], hash[3], hash[6], hash[7]);
  for (size_t i = 0; i < count; ++i) compressSha256Block(abef, cdgh, blocks + i * kBlockSize);
  const auto [a, b, e, f] = unpack(abef);
  const auto [c, d, g, h] = unpack(cdgh);
  hash = {a, b, c, d, e, f, g, h};
}

}  // namespace DAZodadeNS::crypto

#endif
