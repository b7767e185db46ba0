// The digests of FIPS 180-4 and RFC 1321.
//
// MD5 and SHA-1 are broken, and are here for the document formats that require them.
//
// A context is plain data: a copy forks the message so far. One thread at a time uses it. Lengths
// are in bytes, and `data` may be null only when its length is 0.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dazodade/export.h"

namespace DAZodadeNS {

/// What every context holds. `Word` is the algorithm's word, of which a block has sixteen.
template <class Word, size_t kStateWords>
struct DigestState {
  static constexpr size_t kBlockSize = 16 * sizeof(Word);

  std::array<Word, kStateWords> hash;
  uint64_t byteCount = 0;
  /// The first byteCount % kBlockSize bytes are waiting for the rest of their block.
  std::array<unsigned char, kBlockSize> buffer{};
};

class ZR_API MD5_CTX {
public:
  MD5_CTX();

  void Update(const unsigned char* input, uint64_t length);
  /// Writes the digest, unless that is null, and zeroes the context: a new message needs a new one.
  void Final(unsigned char digest[16]);

private:
  DigestState<uint32_t, 4> state_;
};

/// Follows the calling conventions of RFC 3174: once an error has arisen, later calls return it.
class ZR_API SHA1_CTX {
public:
  enum Result : int {
    SHA1_SUCCESS = 0,
    SHA1_INPUT_TOO_LONG = 1,
    SHA1_STATE_ERROR = 2,  ///< Update() came after Final().
  };

  SHA1_CTX();

  int Update(const unsigned char* data, unsigned int length);
  /// May be called again, and gives the same digest.
  int Final(unsigned char digest[20]);

private:
  DigestState<uint32_t, 5> state_;
  bool computed_ = false;
  Result corrupted_ = SHA1_SUCCESS;
};

class ZR_API SHA256_CTX {
public:
  SHA256_CTX();

  void Update(const unsigned char* data, uint64_t length);
  /// Writes the digest, unless that is null, and zeroes the context: a new message needs a new one.
  void Final(unsigned char digest[32]);

protected:
  /// Compresses the 64 message bytes at `block`, without counting them.
  void Transform(const unsigned int* block);

private:
  DigestState<uint32_t, 8> state_;
};

class ZR_API SHA512_CTX {
public:
  SHA512_CTX();

  void Update(const unsigned char* data, uint64_t length);
  /// Writes the digest, unless that is null, and zeroes the context: a new message needs a new one.
  void Final(unsigned char digest[64]) { finish(digest, 64); }

protected:
  explicit SHA512_CTX(const std::array<uint64_t, 8>& initialHash) : state_{initialHash} {}

  /// Compresses the 128 message bytes at `block`, without counting them.
  void Transform(const uint64_t* block);
  /// Pads the message and compresses its last block.
  void Last();
  void finish(unsigned char* digest, size_t digestSize);

private:
  DigestState<uint64_t, 8> state_;
};

/// SHA-512 from other initial values, cut short.
class ZR_API SHA384_CTX : protected SHA512_CTX {
public:
  SHA384_CTX();

  using SHA512_CTX::Update;
  /// Writes the digest, unless that is null, and zeroes the context: a new message needs a new one.
  void Final(unsigned char digest[48]) { finish(digest, 48); }
};

}  // namespace DAZodadeNS
