// AES by table look-ups, for processors without its instructions. The tables are computed from
// their definitions in FIPS 197 at compile time.

#include <bit>
#include <climits>
#include <cstddef>

#include "crypto/aes_engine.h"
#include "platform/byte_order.h"

namespace DAZodadeNS::crypto {
namespace {

// One table entry for each value a byte can take, so a lookup by byte is never out of range.
constexpr size_t kByteValues = size_t{1} << CHAR_BIT;

using SBox = std::array<uint8_t, kByteValues>;

// Shift and add in the field of AES: each set bit of `b` adds `a` times that power of x, with
// exclusive or as the sum. For 0x57 and 0x03 this is 0x57 ^ 0xAE = 0xF9. A factor of zero gives
// zero.
constexpr uint8_t multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b >>= 1, a = xtime(a))
    if (b & 1) product ^= a;
  return product;
}

constexpr SBox kSBox = [] {
  constexpr uint8_t kAffineConstant = 0x63;
  constexpr uint8_t kGenerator = 0x03;
  constexpr uint8_t kGeneratorInverse = 0xF6;

  // This fills entry 0 only. Zero has no inverse and the powers below never reach it, so its entry
  // must be set here.
  SBox box{kAffineConstant};
  // Stepping through the powers of a generator in both directions meets each value with its
  // inverse.
  uint8_t value = 1;
  uint8_t inverse = 1;
  // The walk starts and ends at 1, so the test has to come after the first step.
  do {
    box[value] = kAffineConstant;
    // The affine step: the inverse and its rotations by one to four bits, summed. For value 0x03
    // the inverse is 0xF6, and the rotations and the constant make 0x7B.
    for (int shift = 0; shift <= 4; ++shift) box[value] ^= std::rotl(inverse, shift);
    value = multiply(value, kGenerator);
    inverse = multiply(inverse, kGeneratorInverse);
  } while (value != 1);
  return box;
}();

constexpr SBox kInverseSBox = [] {
  SBox box{};
  // The S-box is a permutation, so each entry here is written exactly once.
  for (size_t value = 0; value < box.size(); ++value) box[kSBox[value]] = value;
  return box;
}();

// All that tells the cipher from its inverse.
struct Direction {
  SBox box;
  // What a byte in the first row adds to its column, after substitution and mixing.
  std::array<uint32_t, kByteValues> mixed;
  // How many columns further on each next row is taken from.
  int rowShift;
};

// Row `row` of an entry is the substituted byte times factors[row]. Forward, entry 0 substitutes
// 0x63, whose products 0xC6, 0x63, 0x63 and 0xA5 pack into 0xA56363C6.
constexpr Direction makeDirection(const SBox& box, std::array<uint8_t, 4> factors, int rowShift) {
  Direction direction{box, {}, rowShift};
  for (size_t value = 0; value < box.size(); ++value)
    for (int row = 0; row < 4; ++row)
      direction.mixed[value] |= uint32_t{multiply(box[value], factors[row])} << CHAR_BIT * row;
  return direction;
}

// The inverse shifts rows the other way: 3 is -1 modulo 4, so its rows 1, 2 and 3 come from 3, 2
// and 1 columns further on.
constexpr Direction kForward = makeDirection(kSBox, {0x02, 0x01, 0x01, 0x03}, 1);
constexpr Direction kInverse = makeDirection(kInverseSBox, {0x0E, 0x09, 0x0D, 0x0B}, 3);

uint8_t rowOf(uint32_t column, int row) {
  return column >> CHAR_BIT * row;
}

AesColumns operator^(const AesColumns& a, const AesColumns& b) {
  return {a[0] ^ b[0], a[1] ^ b[1], a[2] ^ b[2], a[3] ^ b[3]};
}

AesColumns loadColumns(const unsigned char* bytes) {
  AesColumns columns;
  for (size_t i = 0; i < columns.size(); ++i)
    columns[i] = platform::loadLittleEndian<uint32_t>(bytes + i * sizeof(uint32_t));
  return columns;
}

void storeColumns(unsigned char* bytes, const AesColumns& columns) {
  for (size_t i = 0; i < columns.size(); ++i)
    platform::store<std::endian::little>(bytes + i * sizeof(uint32_t), columns[i]);
}

// Each row of the mixing matrix is the one above moved by a byte, so one table made for the first
// row serves all four after a rotation. With a plain S-box the rotation merely puts the byte in
// its row, which gives the last round, without mixing. `key` is a copy that gathers the result, so
// `state` stays intact while it is read.
template <class Table>
AesColumns applyRound(const AesColumns& state, AesColumns key, const Table& table, int rowShift) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      const uint32_t entry = table[rowOf(state[(column + row * rowShift) % 4], row)];
      key[column] ^= std::rotl(entry, CHAR_BIT * row);
    }
  return key;
}

template <const Direction& direction>
AesColumns applyCipher(const AesKeySchedule& keys, AesColumns state) {
  state = state ^ keys.roundKeys[0];
  // With 10 rounds, keys 1 to 9 go to mixing rounds and key 10 to the last one. The tables mix
  // before the key is added, which is why decryption needs its own form of the round keys.
  for (int round = 1; round < keys.rounds; ++round)
    state = applyRound(state, keys.roundKeys[round], direction.mixed, direction.rowShift);
  return applyRound(state, keys.roundKeys[keys.rounds], direction.box, direction.rowShift);
}

uint32_t subWord(uint32_t word) {
  uint32_t result = 0;
  for (int row = 0; row < 4; ++row) result |= uint32_t{kSBox[rowOf(word, row)]} << CHAR_BIT * row;
  return result;
}

void invMixColumns(AesColumns& columns) {
  // The table substitutes as well, which substituting the other way beforehand undoes.
  for (uint32_t& column : columns) column = subWord(column);
  // A shift of 0 keeps each column to its own bytes, and the zero key adds nothing.
  columns = applyRound(columns, {}, kInverse.mixed, 0);
}

void encrypt(const AesKeySchedule& keys, const AesBlock* iv, const unsigned char* input,
             size_t blocks, unsigned char* output) {
  AesColumns chain = iv ? loadColumns(iv->data()) : AesColumns{};
  for (size_t offset = 0; offset < blocks * kAesBlockSize; offset += kAesBlockSize) {
    const AesColumns cipherText = applyCipher<kForward>(keys, loadColumns(input + offset) ^ chain);
    storeColumns(output + offset, cipherText);
    // In ECB mode the chain stays zero, so the exclusive or above changes nothing.
    if (iv) chain = cipherText;
  }
}

void decrypt(const AesKeySchedule& keys, const AesBlock* iv, const unsigned char* input,
             size_t blocks, unsigned char* output) {
  AesColumns chain = iv ? loadColumns(iv->data()) : AesColumns{};
  for (size_t offset = 0; offset < blocks * kAesBlockSize; offset += kAesBlockSize) {
    // Kept in a local because the store may overwrite the input, and the next block still needs
    // this cipher text.
    const AesColumns cipherText = loadColumns(input + offset);
    storeColumns(output + offset, applyCipher<kInverse>(keys, cipherText) ^ chain);
    if (iv) chain = cipherText;
  }
}

}  // namespace

const AesEngine kPortableAes = {subWord, invMixColumns, encrypt, decrypt};

}  // namespace DAZodadeNS::crypto
