/*
 * Times AES-256-CBC and four digests against OpenSSL on one shared input buffer. Both ciphers
 * write to the same output buffer and return its last word as the summary that the two sides must
 * agree on; the digests return their first word.
 */
#include <climits>
#include <cstring>

#include <dazodade/dazodade.h>
#include <openssl/evp.h>

#include "bench/bench.h"

namespace bench {
namespace {

using namespace DAZodadeNS;

// A multiple of the 16-byte AES block, so neither side needs padding; in bits it is 33,554,432,
// which still fits an int.
constexpr int kSize = 4 * kMegabyte;
constexpr unsigned char kKey[32] = {1, 2, 3};

std::vector<unsigned char> s_input(kSize, 'x');
std::vector<unsigned char> s_output(kSize);

uint64_t wordAt(const unsigned char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The last word of the output, which is then cleared so that the other side has to write it anew.
uint64_t takeLastWord() {
  unsigned char* last = &s_output[kSize - sizeof(uint64_t)];
  // In CBC encryption this word depends on every block before it, so a wrong block anywhere shows
  // here.
  const uint64_t word = wordAt(last);
  std::memset(last, 0, sizeof word);
  return word;
}

uint64_t cipher(bool encrypt) {
  if (encrypt)
    AES_Encryption(AES_CBC, kKey, sizeof kKey, kKey)
        .blockEncrypt(s_input.data(), kSize * CHAR_BIT, s_output.data());
  else
    AES_Decryption(AES_CBC, kKey, sizeof kKey, kKey)
        .blockDecrypt(s_input.data(), kSize * CHAR_BIT, s_output.data());
  return takeLastWord();
}

uint64_t cipherWithPeer(bool encrypt) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  EVP_CipherInit(context, EVP_aes_256_cbc(), kKey, kKey, encrypt);
  // Nothing calls EVP_CipherFinal: with padding on, decryption would hold back the last block, and
  // takeLastWord would find the cleared word.
  EVP_CIPHER_CTX_set_padding(context, 0);
  EVP_CipherUpdate(context, s_output.data(), &written, s_input.data(), kSize);
  EVP_CIPHER_CTX_free(context);
  return takeLastWord();
}

template <class Context>
Contest digestContest(const char* name, const EVP_MD* algorithm) {
  const auto ours = [] {
    unsigned char digest[EVP_MAX_MD_SIZE];
    // A fresh context on each run, so that no run continues the digest of the one before.
    Context context;
    context.Update(s_input.data(), kSize);
    context.Final(digest);
    return wordAt(digest);
  };
  const auto peer = [algorithm] {
    unsigned char digest[EVP_MAX_MD_SIZE];
    EVP_Digest(s_input.data(), kSize, digest, nullptr, algorithm, nullptr);
    return wordAt(digest);
  };
  return {name, "OpenSSL", kSize, ours, peer};
}

}  // namespace

void addCrypto(Table& table) {
  // The lambdas copy `encrypt`, since the loop variable is gone when they run.
  for (const bool encrypt : {true, false})
    table.contests.push_back({encrypt ? "AES-256-CBC encryption" : "AES-256-CBC decryption",
                              "OpenSSL", kSize, [=] { return cipher(encrypt); },
                              [=] { return cipherWithPeer(encrypt); }});
  table.contests.push_back(digestContest<SHA1_CTX>("SHA-1", EVP_sha1()));
  table.contests.push_back(digestContest<SHA256_CTX>("SHA-256", EVP_sha256()));
  table.contests.push_back(digestContest<SHA512_CTX>("SHA-512", EVP_sha512()));
  table.contests.push_back(digestContest<MD5_CTX>("MD5", EVP_md5()));
}

}  // namespace bench
