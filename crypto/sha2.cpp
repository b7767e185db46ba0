// SHA-256, SHA-384 and SHA-512 (FIPS 180-4).

#include "crypto/digest_blocks.h"
#include "crypto/processor.h"
#include "crypto/sha.h"
#include "crypto/sha2_rounds.h"
#include "crypto/wipe.h"

namespace DAZodadeNS {

using namespace crypto;

namespace {

// The fractional parts of the square roots of the first eight primes; for SHA-384, of the next
// eight.
constexpr std::array<uint32_t, 8> kSha256InitialHash = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};
// The same square roots as for SHA-256, taken to 64 bits, so the upper half of each word is the
// SHA-256 value.
constexpr std::array<uint64_t, 8> kSha512InitialHash = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};
constexpr std::array<uint64_t, 8> kSha384InitialHash = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4,
};

void compressSha256(Sha256Hash& hash, const unsigned char* blocks, size_t count) {
#ifdef __x86_64__
  // Both forms take and leave the hash in the same layout, so the choice can differ from call to
  // call, even within a message.
  if (useShaInstructions()) return compressSha256X86(hash, blocks, count);
#endif
  compress<Sha256>(hash, blocks, count);
}

void compressSha512(Sha512Hash& hash, const unsigned char* blocks, size_t count) {
#ifdef __x86_64__
  if (useBmi2Instructions()) return compressSha512Bmi2(hash, blocks, count);
#endif
  compress<Sha512>(hash, blocks, count);
}

}  // namespace

SHA256_CTX::SHA256_CTX() : state_{kSha256InitialHash} {}

void SHA256_CTX::Update(const unsigned char* data, uint64_t length) {
  addToMessage(state_, compressSha256, data, length);
}

// With a null digest the message is not padded, but the state is still wiped.
void SHA256_CTX::Final(unsigned char digest[32]) {
  if (digest) {
    padMessage<std::endian::big>(state_, compressSha256);
    writeDigest<std::endian::big>(state_, digest);
  }
  wipe(state_);
}

// Compresses 64 bytes straight into the hash, past the buffer and the byte count, so they do not
// enter the length that the padding records. The words are read as big-endian bytes: the block
// must be in message order, not converted to native integers.
void SHA256_CTX::Transform(const unsigned int* block) {
  compressSha256(state_.hash, reinterpret_cast<const unsigned char*>(block), 1);
}

SHA512_CTX::SHA512_CTX() : SHA512_CTX(kSha512InitialHash) {}

void SHA512_CTX::Update(const unsigned char* data, uint64_t length) {
  addToMessage(state_, compressSha512, data, length);
}

// As for SHA-256, but on a block of 128 bytes.
void SHA512_CTX::Transform(const uint64_t* block) {
  compressSha512(state_.hash, reinterpret_cast<const unsigned char*>(block), 1);
}

// Pads without writing a digest. `finish` calls this itself, so calling it beforehand would pad
// twice and change the result.
void SHA512_CTX::Last() {
  padMessage<std::endian::big>(state_, compressSha512);
}

// `digestSize` is in bytes and selects whole words from the front of the hash: 48 writes six of
// the eight, 64 all of them.
void SHA512_CTX::finish(unsigned char* digest, size_t digestSize) {
  if (digest) {
    Last();
    writeDigest<std::endian::big>(state_, digest, digestSize);
  }
  wipe(state_);
}

// SHA-384 differs in its initial hash and shorter digest; the rounds are those of SHA-512.
SHA384_CTX::SHA384_CTX() : SHA512_CTX(kSha384InitialHash) {}

}  // namespace DAZodadeNS
