#include "dazodade/crypto/rc4.h"

#include <numeric>
#include <utility>

namespace DAZodadeNS {
namespace {

constexpr uint32_t kSize = 256;

}  // namespace

RC4_KEY::RC4_KEY(int keyLength, const unsigned char* key) {
  std::iota(permutation_.begin(), permutation_.end(), 0);
  for (uint32_t i = 0, j = 0; i < kSize; ++i) {
    j = (j + permutation_[i] + (key && keyLength > 0 ? key[i % keyLength] : 0)) % kSize;
    std::swap(permutation_[i], permutation_[j]);
  }
}

void RC4_KEY::RC4(int length, const unsigned char* input, unsigned char* output) {
  // In locals, since for all the compiler knows a write to the output could change the members.
  uint32_t x = x_;
  uint32_t y = y_;
  for (int i = 0; i < length; ++i) {
    x = (x + 1) % kSize;
    y = (y + permutation_[x]) % kSize;
    std::swap(permutation_[x], permutation_[y]);
    output[i] = input[i] ^ permutation_[(permutation_[x] + permutation_[y]) % kSize];
  }
  x_ = x;
  y_ = y;
}

}  // namespace DAZodadeNS
