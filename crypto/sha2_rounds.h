// The rounds of SHA-256 and SHA-512 (FIPS 180-4): one algorithm, on words of two sizes. They are
// shared by the portable forms and by those compiled for more of the processor's instructions.

#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "crypto/sha.h"
#include "platform/byte_order.h"

namespace DAZodadeNS::crypto {

using Distances = std::array<int, 3>;

struct Sha256 {
  using Word = uint32_t;
  static constexpr auto& kConstants = kSha256Constants;
  static constexpr Distances kSum0 = {2, 13, 22}, kSum1 = {6, 11, 25};
  static constexpr Distances kSigma0 = {7, 18, 3}, kSigma1 = {17, 19, 10};
};

struct Sha512 {
  using Word = uint64_t;
  static constexpr auto& kConstants = kSha512Constants;
  static constexpr Distances kSum0 = {28, 34, 39}, kSum1 = {14, 18, 41};
  static constexpr Distances kSigma0 = {1, 8, 7}, kSigma1 = {19, 61, 6};
};

template <class Word>
Word sum(Word x, Distances by) {
  return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ std::rotr(x, by[2]);
}

template <class Word>
Word sigma(Word x, Distances by) {
  return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ (x >> by[2]);
}

template <class Sha, class Word = typename Sha::Word>
void compressBlock(std::array<Word, 8>& hash, const unsigned char* block) {
  // The last sixteen words of the message schedule, the current one at t % 16.
  Word w[kBlockWords];
  const auto at = [&w](size_t t) -> Word& { return w[t % kBlockWords]; };
  auto [a, b, c, d, e, f, g, h] = hash;
  // Unrolled, the eight variables change roles instead of moving.
#pragma GCC unroll 80
  for (size_t t = 0; t < Sha::kConstants.size(); ++t) {
    if (t < kBlockWords)
      w[t] = platform::loadBigEndian<Word>(block + t * sizeof(Word));
    else
      at(t) += sigma(at(t - 2), Sha::kSigma1) + at(t - 7) + sigma(at(t - 15), Sha::kSigma0);
    const Word choice = g ^ (e & (f ^ g));
    const Word majority = b ^ ((a ^ b) & (b ^ c));
    const Word t1 = h + Sha::kConstants[t] + at(t) + choice + sum(e, Sha::kSum1);
    h = g, g = f, f = e, e = d + t1;
    d = c, c = b, b = a, a = t1 + majority + sum(a, Sha::kSum0);
  }
  const Word result[] = {a, b, c, d, e, f, g, h};
  for (size_t i = 0; i < hash.size(); ++i) hash[i] += result[i];
}

template <class Sha, class Word = typename Sha::Word>
void compress(std::array<Word, 8>& hash, const unsigned char* blocks, size_t count) {
  for (size_t i = 0; i < count; ++i)
    compressBlock<Sha>(hash, blocks + i * kBlockWords * sizeof(Word));
}

}  // namespace DAZodadeNS::crypto
