/*
 * Implements AES in ECB and CBC, with or without padding, and in 1-bit CFB without. The
 * constructor of AES_Core expands the key for one direction and stores the IV; the public classes
 * forward to that core and return its result, a length or an error code. Every call begins at the
 * stored IV and leaves it unchanged, so a message split over several calls is not chained from one
 * to the next. The block cipher itself is behind AesEngine.
 */
#include "dazodade/crypto/aes.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "crypto/aes_engine.h"
#include "crypto/processor.h"
#include "crypto/wipe.h"
#include "platform/byte_order.h"

namespace DAZodadeNS {

using namespace crypto;

namespace {

constexpr int kBlockBytes = kAesBlockSize;
constexpr int kBlockBits = kBlockBytes * CHAR_BIT;

const AesEngine& chooseEngine() {
#ifdef __x86_64__
  if (useAesInstructions()) return kX86Aes;
#endif
  return kPortableAes;
}

// FIPS 197, 5.2.
void expandKey(const AesEngine& engine, const unsigned char* key, int keyLength,
               AesKeySchedule& schedule) {
  const int keyWords = keyLength / 4;
  const auto word = [&](int i) -> uint32_t& { return schedule.roundKeys[i / 4][i % 4]; };
  // Keys of 4, 6 and 8 words take 10, 12 and 14 rounds. There is one round key more than rounds,
  // so a 256-bit key expands to 4 * 15 = 60 words.
  schedule.rounds = keyWords + 6;
  for (int i = 0; i < keyWords; ++i) word(i) = platform::loadLittleEndian<uint32_t>(key + 4 * i);

  uint8_t roundConstant = 1;
  for (int i = keyWords; i < 4 * (schedule.rounds + 1); ++i) {
    uint32_t previous = word(i - 1);
    if (i % keyWords == 0) {
      // The words are loaded little-endian, so the standard's rotation to the left is one to the
      // right here, and the round constant goes into the low byte.
      previous = engine.subWord(std::rotr(previous, CHAR_BIT)) ^ roundConstant;
      roundConstant = xtime(roundConstant);
    } else if (keyWords > 6 && i % keyWords == 4) {
      previous = engine.subWord(previous);
    }
    word(i) = word(i - keyWords) ^ previous;
  }
}

// Prepares the keys for the equivalent inverse cipher, which takes them in reverse and applies its
// steps in the order of encryption. That needs InvMixColumns on each round key except the first
// and the last.
void invertSchedule(const AesEngine& engine, AesKeySchedule& schedule) {
  std::reverse(schedule.roundKeys.begin(), schedule.roundKeys.begin() + schedule.rounds + 1);
  for (int round = 1; round < schedule.rounds; ++round)
    engine.invMixColumns(schedule.roundKeys[round]);
}

// Shifts the whole block one bit to the left, starting at the last byte. If that is 0x80 and `bit`
// is 1, `shifted` is 0x101: 0x01 stays and 1 carries into the byte before. The first byte's top
// bit is lost.
void shiftIn(AesBlock& shiftRegister, unsigned bit) {
  for (auto byte = shiftRegister.rbegin(); byte != shiftRegister.rend(); ++byte) {
    const unsigned shifted = *byte << 1 | bit;
    *byte = shifted;
    bit = shifted >> CHAR_BIT;
  }
}

// Looks at every byte and branches on none, so that the time does not tell where the fault is.
bool hasValidPadding(const AesBlock& block) {
  const unsigned padding = block.back();
  // Zero for 1 to 16. A padding of 0 wraps to a huge value and 17 gives 16 / 16 = 1, so both count
  // as faults.
  unsigned faults = (padding - 1) / kAesBlockSize;
  for (unsigned fromEnd = 0; fromEnd < kAesBlockSize; ++fromEnd) {
    // The subtraction wraps below zero while fromEnd is less than padding. With padding 3,
    // positions 0 to 2 give a mask of ones and from 3 on it is 0, so data bytes are ignored.
    const unsigned onesWithinPadding = (fromEnd - padding) >> CHAR_BIT;
    faults |= onesWithinPadding & (block[kAesBlockSize - 1 - fromEnd] ^ padding);
  }
  return faults == 0;
}

}  // namespace

/// The expanded key, with the modes and the padding.
class AES_Core {
public:
  enum Direction { ENCRYPT, DECRYPT };

  AES_Core(AES_Mode mode, Direction direction, const unsigned char* key, int keyLength,
           const unsigned char* iv);
  AES_Core(const AES_Core&) = default;
  AES_Core& operator=(const AES_Core&) = default;
  ~AES_Core() { wipe(keys_); }

  int processBlocks(Direction direction, const unsigned char* input, int bits,
                    unsigned char* output) const;
  int padEncrypt(const unsigned char* input, int bytes, unsigned char* output) const;
  int padDecrypt(const unsigned char* input, int bytes, unsigned char* output) const;

private:
  // The constructor cannot return an error: on bad arguments it leaves rounds at 0, and later
  // calls report AES_NOT_READY.
  bool isReady() const { return keys_.rounds != 0; }
  void runBlockCipher(const AesBlock& iv, const unsigned char* input, size_t blocks,
                      unsigned char* output) const;
  void runCfb1(Direction direction, const unsigned char* input, size_t bytes,
               unsigned char* output) const;
  AesBlock chainAfter(const unsigned char* cipherText, size_t blocks) const;

  const AesEngine* engine_ = &chooseEngine();
  AES_Mode mode_;
  Direction direction_;
  AesBlock iv_{};
  AesKeySchedule keys_{};
};

AES_Core::AES_Core(AES_Mode mode, Direction direction, const unsigned char* key, int keyLength,
                   const unsigned char* iv)
    : mode_(mode), direction_(direction) {
  const bool isKeySize = keyLength == 16 || keyLength == 24 || keyLength == 32;
  if (mode < AES_ECB || mode > AES_CFB1 || !key || !isKeySize) return;
  if (iv) std::copy_n(iv, iv_.size(), iv_.begin());
  expandKey(*engine_, key, keyLength, keys_);
  // CFB runs the forward cipher in both directions.
  if (direction == DECRYPT && mode != AES_CFB1) invertSchedule(*engine_, keys_);
}

// Handles whole blocks and ignores the rest: 300 bits make 2 blocks, and the result is 256.
int AES_Core::processBlocks(Direction direction, const unsigned char* input, int bits,
                            unsigned char* output) const {
  if (!isReady()) return AES_NOT_READY;
  const bool isCfbDecryption = mode_ == AES_CFB1 && direction == DECRYPT;
  if (direction != direction_ && !isCfbDecryption) return AES_WRONG_DIRECTION;
  if (!input || !output || bits < kBlockBits) return AES_NOTHING_DONE;

  const int blocks = bits / kBlockBits;
  if (mode_ == AES_CFB1)
    runCfb1(direction, input, blocks * kAesBlockSize, output);
  else
    runBlockCipher(iv_, input, blocks, output);
  return blocks * kBlockBits;
}

int AES_Core::padEncrypt(const unsigned char* input, int bytes, unsigned char* output) const {
  if (!isReady() || direction_ != ENCRYPT) return AES_NOT_READY;
  if (!input || !output || bytes < 1 || bytes > INT_MAX - kBlockBytes) return AES_NOTHING_DONE;
  if (mode_ == AES_CFB1) return AES_UNSUPPORTED_MODE;

  const int blocks = bytes / kBlockBytes;
  const int rest = bytes % kBlockBytes;
  AesBlock last;
  // Every pad byte holds the pad length. 20 bytes give one full block and 4 bytes left over,
  // padded with twelve 12s, and 32 is returned; 16 bytes get a whole block of 16s added. The
  // output needs room for that.
  last.fill(kBlockBytes - rest);
  std::copy_n(input + bytes - rest, rest, last.begin());
  runBlockCipher(iv_, input, blocks, output);
  // Has to follow the call above, whose last output block it chains to.
  runBlockCipher(chainAfter(output, blocks), last.data(), 1, output + bytes - rest);
  return bytes - rest + kBlockBytes;
}

int AES_Core::padDecrypt(const unsigned char* input, int bytes, unsigned char* output) const {
  if (!isReady()) return AES_NOT_READY;
  if (direction_ != DECRYPT) return AES_WRONG_DIRECTION;
  if (!input || !output || bytes < 1) return AES_NOTHING_DONE;
  if (bytes % kBlockBytes != 0) return AES_BAD_PADDING;
  if (mode_ == AES_CFB1) return AES_UNSUPPORTED_MODE;

  // The last block comes first: decrypting in place overwrites the block that it is chained to.
  const int blocks = bytes / kBlockBytes - 1;
  AesBlock last;
  runBlockCipher(chainAfter(input, blocks), input + bytes - kBlockBytes, 1, last.data());
  runBlockCipher(iv_, input, blocks, output);
  // On failure the earlier blocks are already in the output. The check must come before the copy,
  // since a last byte above 16 would put the end of the range before its start.
  if (!hasValidPadding(last)) return AES_BAD_PADDING;
  std::copy(last.begin(), last.end() - last.back(), output + bytes - kBlockBytes);
  return bytes - last.back();
}

void AES_Core::runBlockCipher(const AesBlock& iv, const unsigned char* input, size_t blocks,
                              unsigned char* output) const {
  AesEngine::Cipher* cipher = direction_ == ENCRYPT ? engine_->encrypt : engine_->decrypt;
  cipher(keys_, mode_ == AES_CBC ? &iv : nullptr, input, blocks, output);
}

void AES_Core::runCfb1(Direction direction, const unsigned char* input, size_t bytes,
                       unsigned char* output) const {
  AesBlock shiftRegister = iv_;
  AesBlock keystream;
  for (size_t i = 0; i < bytes; ++i) {
    unsigned result = input[i];
    for (int bit = CHAR_BIT - 1; bit >= 0; --bit) {
      engine_->encrypt(keys_, nullptr, shiftRegister.data(), 1, keystream.data());
      // Just the top bit of each cipher result is used, so a byte costs eight cipher calls. Bits
      // go from the highest to the lowest.
      result ^= keystream[0] >> (CHAR_BIT - 1) << bit;
      // The register takes ciphertext in both directions, so decryption feeds back the input.
      // output[i] is written after all eight bits, so the two buffers may be the same.
      const unsigned cipherText = direction == ENCRYPT ? result : input[i];
      shiftIn(shiftRegister, cipherText >> bit & 1);
    }
    output[i] = result;
  }
}

// What CBC chains the block after the first `blocks` to.
AesBlock AES_Core::chainAfter(const unsigned char* cipherText, size_t blocks) const {
  AesBlock chain = iv_;
  if (blocks > 0)
    std::copy_n(cipherText + (blocks - 1) * chain.size(), chain.size(), chain.begin());
  return chain;
}

AES_Base::AES_Base(AES_Mode mode, bool encrypt, const unsigned char* key, int keyLength,
                   const unsigned char* iv)
    : core_(std::make_unique<AES_Core>(mode, encrypt ? AES_Core::ENCRYPT : AES_Core::DECRYPT, key,
                                       keyLength, iv)) {}

// Copies the core itself, so each object owns and wipes its own keys.
AES_Base::AES_Base(const AES_Base& other) : core_(std::make_unique<AES_Core>(*other.core_)) {}

AES_Base& AES_Base::operator=(const AES_Base& other) {
  if (this != &other) *core_ = *other.core_;
  return *this;
}

AES_Base::~AES_Base() = default;

int AES_Encryption::blockEncrypt(const unsigned char* input, int lengthInBits,
                                 unsigned char* output) const {
  return core().processBlocks(AES_Core::ENCRYPT, input, lengthInBits, output);
}

// Takes its length in bytes, where blockEncrypt takes bits.
int AES_Encryption::padEncrypt(const unsigned char* input, int lengthInBytes,
                               unsigned char* output) const {
  return core().padEncrypt(input, lengthInBytes, output);
}

int AES_Decryption::blockDecrypt(const unsigned char* input, int lengthInBits,
                                 unsigned char* output) const {
  return core().processBlocks(AES_Core::DECRYPT, input, lengthInBits, output);
}

int AES_Decryption::padDecrypt(const unsigned char* input, int lengthInBytes,
                               unsigned char* output) const {
  return core().padDecrypt(input, lengthInBytes, output);
}

}  // namespace DAZodadeNS
