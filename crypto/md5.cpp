// MD5 (RFC 1321).

#include <iterator>

#include "crypto/digest_blocks.h"
#include "crypto/wipe.h"

namespace DAZodadeNS {

using namespace crypto;

namespace {

using Md5Hash = std::array<uint32_t, 4>;

constexpr int kBlockWords = 16;
constexpr int kStepsPerRound = 16;

constexpr Md5Hash kInitialHash = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// The integer parts of 2^32 * |sin(i + 1)|.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Which message word each step of a round takes, and how far it rotates. The four rotations repeat
// throughout the round.
struct Round {
  int firstWord;
  int wordStep;
  int rotations[4];
};

constexpr Round kRounds[] = {
    {0, 1, {7, 12, 17, 22}},
    {1, 5, {5, 9, 14, 20}},
    {5, 3, {4, 11, 16, 23}},
    {0, 7, {6, 10, 15, 21}},
};

// Adds the round's function of b, c and d to `sum`. Each step waits for b, which the step before
// has just made, so each function is arranged to do as little as it can once b is there.
uint32_t addMix(uint32_t sum, int round, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
    case 0: return sum + (d ^ (b & (c ^ d)));
    // The two terms never have a bit in common, so adding them one after the other equals adding
    // their union.
    case 1: return sum + (c & ~d) + (b & d);
    case 2: return sum + (b ^ (c ^ d));
    default: return sum + (c ^ (b | ~d));
  }
}

void compressBlock(Md5Hash& hash, const unsigned char* block) {
  auto [a, b, c, d] = hash;
#pragma GCC unroll 64
  for (int step = 0; step < static_cast<int>(std::size(kSines)); ++step) {
    const Round& round = kRounds[step / kStepsPerRound];
    // `step` counts from the start of the block, not of the round, which is harmless: sixteen
    // steps add a multiple of 16. Step 17 is in the second round and takes word (1 + 17 * 5) % 16
    // = 6.
    const int index = (round.firstWord + step * round.wordStep) % kBlockWords;
    const auto word = platform::loadLittleEndian<uint32_t>(block + index * sizeof(uint32_t));
    const uint32_t sum = addMix(a + kSines[step] + word, step / kStepsPerRound, b, c, d);
    // The order matters: each variable is handed on before it is overwritten, and `b` still has
    // its old value when the rotated sum is added.
    a = d, d = c, c = b, b += std::rotl(sum, round.rotations[step % 4]);
  }
  hash = {hash[0] + a, hash[1] + b, hash[2] + c, hash[3] + d};
}

// Each block starts from the hash the previous one left, so the order of blocks counts. A count of
// zero leaves the hash alone.
void compress(Md5Hash& hash, const unsigned char* blocks, size_t count) {
  for (size_t i = 0; i < count; ++i)
    compressBlock(hash, blocks + i * kBlockWords * sizeof(uint32_t));
}

}  // namespace

MD5_CTX::MD5_CTX() : state_{kInitialHash} {}

void MD5_CTX::Update(const unsigned char* input, uint64_t length) {
  addToMessage(state_, compress, input, length);
}

// Padding runs through the same buffer and compression as data, so the hash is ready only after
// it. A null digest skips both padding and output, but the state is wiped either way.
void MD5_CTX::Final(unsigned char digest[16]) {
  if (digest) {
    padMessage<std::endian::little>(state_, compress);
    writeDigest<std::endian::little>(state_, digest);
  }
  wipe(state_);
}

}  // namespace DAZodadeNS
