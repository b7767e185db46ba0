/*
 * Checks the MD5, SHA-1 and SHA-2 contexts against the published digests of "abc" and against
 * OpenSSL. A table pairs each algorithm's name with a function that feeds a message in two parts,
 * so the same loops serve all five. The parameterised tests run in both forms of the crypto code.
 * Separate tests cover a message longer than 32 bits can count, use after Final() and the wiping
 * of the context.
 */
#include "dazodade/crypto/digest.h"

#include <cstring>
#include <random>

// Beyond the oracle, these prove that our names and OpenSSL's can meet in one file.
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>
#include <sys/mman.h>

#include "tests/crypto/both_forms.h"

namespace DAZodadeNS {
namespace {

using namespace test;

class Digest : public BothForms {};
INSTANTIATE_TEST_SUITE_P(, Digest, testing::Bool(), formName);

// The second part goes into a copy of the context, so every use also forks the message.
template <class Context, size_t kSize>
Bytes digestOf(const Bytes& message, size_t split) {
  Context first;
  first.Update(message.data(), split);
  Context second = first;
  second.Update(message.data() + split, message.size() - split);
  Bytes digest(kSize);
  second.Final(digest.data());
  return digest;
}

// The name is also the one by which OpenSSL looks the algorithm up, so it has to be spelt as
// OpenSSL knows it.
const struct Algorithm {
  const char* name;
  Bytes (*compute)(const Bytes&, size_t);
  const char* ofAbc;
} kAlgorithms[] = {
    {"md5", digestOf<MD5_CTX, 16>, "900150983cd24fb0d6963f7d28e17f72"},
    {"sha1", digestOf<SHA1_CTX, 20>, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"sha256", digestOf<SHA256_CTX, 32>,
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"sha384", digestOf<SHA384_CTX, 48>,
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
     "8086072ba1e7cc2358baeca134c825a7"},
    {"sha512", digestOf<SHA512_CTX, 64>,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
};

TEST_P(Digest, GivesThePublishedVectors) {
  for (const auto& [name, compute, ofAbc] : kAlgorithms)
    EXPECT_EQ(compute(bytesOf("abc"), 0), fromHex(ofAbc)) << name;
}

TEST_P(Digest, AgreesWithOpenSslAtEveryLengthWhereverItIsSplit) {
  std::mt19937 random(1);
  // Sizes rise by one up to 400, which crosses the edges of several blocks, even SHA-512's of 128
  // bytes. Then they double: 800, 1600 and so on to 819,200.
  for (const auto& [name, compute, ofAbc] : kAlgorithms)
    for (size_t size = 0; size < 1'000'000; size += size < 400 ? 1 : size) {
      const Bytes message = bytesOf(randomBytes(size, random()));
      const EVP_MD* oracle = EVP_get_digestbyname(name);
      Bytes expected(EVP_MD_get_size(oracle));
      EVP_Digest(message.data(), size, expected.data(), nullptr, oracle, nullptr);
      ASSERT_EQ(compute(message, random() % (size + 1)), expected) << name << ' ' << size;
    }
}

TEST(Md5, CountsFourGibibytesInOneCallExactly) {
#ifndef NDEBUG
  GTEST_SKIP() << "too slow without optimisation";
#endif
  // A length cut to 32 bits would be 1 here, and the digest that of a single byte.
  constexpr uint64_t kSize = (uint64_t{1} << 32) + 1;
  // Anonymous memory reads as zeros, so the message need not be written first.
  void* zeros = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(zeros, MAP_FAILED);
  MD5_CTX context;
  context.Update(static_cast<const unsigned char*>(zeros), kSize);
  // The data is gone before Final(), which therefore has to work from the context alone.
  munmap(zeros, kSize);
  Bytes digest(16);
  context.Final(digest.data());
  EXPECT_EQ(digest, fromHex("f18c798ff5d450dfe4d3acdc12b621ff"));
}

TEST(Sha1, RepeatsItsDigestAndRefusesLaterData) {
  SHA1_CTX context;
  Bytes first(20), second(20);
  EXPECT_EQ(context.Final(first.data()), 0);
  // No data is no violation, so the context stays usable and gives its digest again.
  EXPECT_EQ(context.Update(nullptr, 0), 0);
  EXPECT_EQ(context.Final(second.data()), 0);
  EXPECT_EQ(first, second);
  // Real data after Final() is refused with 2, and the refusal lasts: the next Final() gives 2 as
  // well.
  EXPECT_EQ(context.Update(first.data(), 1), 2);
  EXPECT_EQ(context.Final(second.data()), 2);
}

// Compares the object's raw bytes with zeros, so nothing may remain in any member. The context
// must not be used again afterwards.
template <class Context>
bool isZeroAfterFinal(unsigned char* digest) {
  Context context;
  context.Update(bytesOf("secret").data(), 6);
  context.Final(digest);
  return std::memcmp(&context, Bytes(sizeof context).data(), sizeof context) == 0;
}

TEST(DigestContext, IsWipedByFinal) {
  unsigned char digest[64];
  EXPECT_TRUE(isZeroAfterFinal<MD5_CTX>(digest));
  // Without a place to put the digest, the context must still be wiped.
  EXPECT_TRUE(isZeroAfterFinal<SHA256_CTX>(nullptr));
  EXPECT_TRUE(isZeroAfterFinal<SHA384_CTX>(digest));
}

}  // namespace
}  // namespace DAZodadeNS
