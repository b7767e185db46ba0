// SHA-1 (FIPS 180-4).

#include "crypto/digest_blocks.h"
#include "crypto/processor.h"
#include "crypto/sha.h"
#include "crypto/wipe.h"

namespace DAZodadeNS {

using namespace crypto;

namespace {

constexpr Sha1Hash kInitialHash = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
// The padding holds the length in bits in 64 bits, so a message may have at most 2^61 - 1 bytes.
constexpr uint64_t kLongestMessage = UINT64_MAX / CHAR_BIT;
constexpr int kSteps = 80;
constexpr int kStepsPerStage = 20;

// The function of each run of twenty steps, plus its constant.
uint32_t mix(int stage, uint32_t b, uint32_t c, uint32_t d) {
  switch (stage) {
    case 0: return 0x5a827999 + (d ^ (b & (c ^ d)));
    case 1: return 0x6ed9eba1 + (b ^ c ^ d);
    case 2: return 0x8f1bbcdc + ((b & c) | (d & (b | c)));
    default: return 0xca62c1d6 + (b ^ c ^ d);
  }
}

void compressBlock(Sha1Hash& hash, const unsigned char* block) {
  // The last sixteen words of the message schedule, the current one at t % 16.
  uint32_t w[kBlockWords];
  const auto at = [&w](int t) -> uint32_t& { return w[t % kBlockWords]; };
  auto [a, b, c, d, e] = hash;
#pragma GCC unroll 80
  for (int t = 0; t < kSteps; ++t) {
    // From step 16 on, slot t % 16 still holds the word of sixteen steps ago, which is the last
    // term of the sum, and is then replaced. Step 16 combines slots 13, 8, 2 and 0 into slot 0.
    if (t < static_cast<int>(kBlockWords))
      w[t] = platform::loadBigEndian<uint32_t>(block + t * sizeof(uint32_t));
    else
      at(t) = std::rotl(at(t - 3) ^ at(t - 8) ^ at(t - 14) ^ at(t), 1);
    const uint32_t next = std::rotl(a, 5) + mix(t / kStepsPerStage, b, c, d) + e + at(t);
    // `next` is made first because it needs all five old values; the moves then run from `e` back
    // to `a` so that none is lost.
    e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
  }
  hash = {hash[0] + a, hash[1] + b, hash[2] + c, hash[3] + d, hash[4] + e};
}

void compress(Sha1Hash& hash, const unsigned char* blocks, size_t count) {
#ifdef __x86_64__
  if (useShaInstructions()) return compressSha1X86(hash, blocks, count);
#endif
  for (size_t i = 0; i < count; ++i)
    compressBlock(hash, blocks + i * kBlockWords * sizeof(uint32_t));
}

}  // namespace

SHA1_CTX::SHA1_CTX() : state_{kInitialHash} {}

int SHA1_CTX::Update(const unsigned char* data, unsigned int length) {
  // An empty input succeeds even after Final or an error, and changes nothing.
  if (length == 0) return SHA1_SUCCESS;
  // Data after Final is refused, and the error stays: later calls to Final return it too.
  if (computed_) corrupted_ = SHA1_STATE_ERROR;
  if (corrupted_) return corrupted_;
  addToMessage(state_, compress, data, length);
  // As in RFC 3174, it is the next call that reports this.
  if (state_.byteCount > kLongestMessage) corrupted_ = SHA1_INPUT_TOO_LONG;
  return SHA1_SUCCESS;
}

// Can be called again: only the first call pads, and the hash is kept, so later calls write the
// same digest. A null digest still finishes the message. After an error nothing is written.
int SHA1_CTX::Final(unsigned char digest[20]) {
  if (corrupted_) return corrupted_;
  if (!computed_) {
    padMessage<std::endian::big>(state_, compress);
    wipe(state_.buffer);
    wipe(state_.byteCount);
    computed_ = true;
  }
  if (digest) writeDigest<std::endian::big>(state_, digest);
  return SHA1_SUCCESS;
}

}  // namespace DAZodadeNS
