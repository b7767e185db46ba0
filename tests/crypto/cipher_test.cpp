/*
 * Checks the AES and RC4 classes against published vectors and against OpenSSL, which serves as
 * the oracle for random input. The AES tests built on the fixture run once in each form of the
 * code, the others only once. Random trials encrypt a buffer in place, compare it with the
 * oracle's result and, for AES, decrypt it again in the same buffer. The generators start from a
 * fixed seed, so they give the same numbers on each run. The remaining tests pin down padding,
 * return codes, copying and odd key lengths.
 */
#include <climits>
#include <random>

// Beyond the oracle, these prove that our names and OpenSSL's can meet in one file.
#include <openssl/aes.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>

#include "dazodade/crypto/aes.h"
#include "dazodade/crypto/rc4.h"

#include "tests/crypto/both_forms.h"

namespace DAZodadeNS {
namespace {

using namespace test;

class Aes : public BothForms {};
INSTANTIATE_TEST_SUITE_P(, Aes, testing::Bool(), formName);

// Builds OpenSSL's name for the cipher from the key's length and the mode: 24 bytes and AES_CBC
// give "aes-192-cbc".
Bytes oracleEncrypt(AES_Mode mode, const Bytes& key, const Bytes& iv, const Bytes& plain) {
  // Indexed by the mode, so the order here has to match the values of AES_Mode.
  const char* modes[] = {"-ecb", "-cbc", "-cfb1"};
  const std::string name = "aes-" + std::to_string(key.size() * 8) + modes[mode];
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit(context, EVP_get_cipherbyname(name.c_str()), key.data(), iv.data());
  // Padding adds at most one block: 16 bytes of ECB or CBC text become 32.
  Bytes cipher(plain.size() + 16);
  int body = 0, tail = 0;
  EVP_EncryptUpdate(context, cipher.data(), &body, plain.data(), plain.size());
  // Writes the padded last block behind the body. CFB1 has no padding, so its tail stays 0.
  EVP_EncryptFinal(context, cipher.data() + body, &tail);
  EVP_CIPHER_CTX_free(context);
  cipher.resize(body + tail);
  return cipher;
}

TEST_P(Aes, GivesThePublishedVectors) {
  const std::string fipsKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  const std::string fipsText = "00112233445566778899aabbccddeeff";
  const std::string nistKey = "2b7e151628aed2a6abf7158809cf4f3c";
  const std::string nistText = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
  const struct {
    AES_Mode mode;
    std::string key, plain, cipherStart;
  } cases[] = {
      {AES_ECB, fipsKey.substr(0, 32), fipsText, "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {AES_ECB, fipsKey.substr(0, 48), fipsText, "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {AES_ECB, fipsKey, fipsText, "8ea2b7ca516745bfeafc49904b496089"},
      {AES_CBC, nistKey, nistText, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee"},
      {AES_CFB1, nistKey, nistText, "68b3"},
  };
  // Only the first 16 of these 32 bytes, 00 to 0f, act as the IV.
  const Bytes iv = fromHex(fipsKey);
  for (const auto& c : cases) {
    const Bytes key = fromHex(c.key), plain = fromHex(c.plain);
    // The encryption below is offered 127 bits more than this, one short of another block. They
    // have to be ignored: for 16 bytes, 128 + 127 bits still give a result of 128.
    const int bits = plain.size() * 8;
    Bytes cipher(plain.size()), back(plain.size());
    const AES_Encryption encryption(c.mode, key.data(), key.size(), iv.data());
    // Twice: the second call starts from the IV again.
    for (int call = 0; call < 2; ++call)
      EXPECT_EQ(encryption.blockEncrypt(plain.data(), bits + 127, cipher.data()), bits);
    // Compares only as many bytes as the vector supplies: 24 of 32 for CBC, 2 of 32 for CFB1.
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + c.cipherStart.size() / 2),
              fromHex(c.cipherStart));

    const AES_Decryption decryption(c.mode, key.data(), key.size(), iv.data());
    EXPECT_EQ(decryption.blockDecrypt(cipher.data(), bits, back.data()), bits);
    EXPECT_EQ(back, plain);
  }
}

TEST_P(Aes, AgreesWithOpenSslInPlaceAndUnaligned) {
  std::mt19937 random(1);
  for (int trial = 0; trial < 300; ++trial) {
    const auto mode = AES_Mode(trial % 3);
    // CFB1 refuses the padding calls, so it goes through the block calls instead.
    const bool padded = mode != AES_CFB1;
    // The remainder is 0, 1 or 2, which makes the key 16, 24 or 32 bytes long.
    const Bytes key = bytesOf(randomBytes(16 + random() % 3 * 8, random()));
    const Bytes iv = bytesOf(randomBytes(16, random()));
    // Padded text may have any length from 1 to 400. CFB1 gets one to three whole blocks, because
    // the block calls leave out a partial one.
    const int size = padded ? 1 + random() % 400 : 16 * (1 + random() % 3);
    const Bytes plain = bytesOf(randomBytes(size, random()));
    const AES_Encryption encryption(mode, key.data(), key.size(), iv.data());
    const AES_Decryption decryption(mode, key.data(), key.size(), iv.data());

    // The extra byte in front puts data off a block boundary, and the 16 at the end leave room for
    // the padding, which is written in place.
    Bytes buffer(1 + size + 16);
    unsigned char* data = &buffer[1];
    std::copy(plain.begin(), plain.end(), data);
    // The padding calls count in bytes and the block calls in bits, hence the factors of 8 here
    // and in the decryption.
    int length = padded ? encryption.padEncrypt(data, size, data)
                        : encryption.blockEncrypt(data, size * 8, data) / 8;
    ASSERT_EQ(Bytes(data, data + length), oracleEncrypt(mode, key, iv, plain)) << trial;
    length = padded ? decryption.padDecrypt(data, length, data)
                    : decryption.blockDecrypt(data, length * 8, data) / 8;
    ASSERT_EQ(Bytes(data, data + length), plain) << trial;
  }
}

TEST(AesPadding, IsCheckedInEveryByte) {
  const Bytes key(16, 7);
  // Encrypts the block without adding padding, so that padDecrypt() meets exactly the bytes chosen
  // by the test. The null IV must act as sixteen zeros, since the decryption is given those.
  const auto unpad = [&](Bytes block) {
    AES_Encryption(AES_CBC, key.data(), 16, nullptr).blockEncrypt(block.data(), 128, block.data());
    const Bytes zeros(16);
    return AES_Decryption(AES_CBC, key.data(), 16, zeros.data())
        .padDecrypt(block.data(), 16, block.data());
  };
  // Tries each value of the last byte, which tells the padding's length, with each of the other 15
  // bytes spoilt in turn. The last byte itself stays as it is.
  for (int padding = 0; padding < 256; ++padding)
    for (int spoilt = 0; spoilt < 15; ++spoilt) {
      Bytes block(16, padding);
      block[spoilt] ^= 0x80;
      // Spoiling a byte is harmless only in front of the padding. With a padding of 4, a spoilt
      // byte 11 is mere text and 12 bytes remain, while a spoilt byte 12 gives -7. Lengths of 0
      // and above 16 are refused whatever is spoilt.
      const bool valid = padding >= 1 && spoilt < 16 - padding;
      EXPECT_EQ(unpad(block), valid ? 16 - padding : -7) << padding << ' ' << spoilt;
    }
  // A block made of padding alone is valid and leaves no text.
  EXPECT_EQ(unpad(Bytes(16, 16)), 0);
}

TEST(AesResults, TellWhatWasWrong) {
  unsigned char data[32] = {};
  // A key of 20 bytes, a mode beyond the three and a null key all give -5, and only when the
  // object is used, as a constructor returns nothing.
  EXPECT_EQ(AES_Encryption(AES_ECB, data, 20, nullptr).blockEncrypt(data, 128, data), -5);
  EXPECT_EQ(AES_Encryption(AES_Mode(3), data, 16, nullptr).padEncrypt(data, 1, data), -5);
  EXPECT_EQ(AES_Decryption(AES_CBC, nullptr, 16, nullptr).padDecrypt(data, 16, data), -5);

  AES_Encryption encryption(AES_CFB1, data, 16, nullptr);
  const AES_Decryption decryption(AES_CFB1, data, 16, nullptr);
  // 100 bits do not fill a block, so nothing is encrypted, which counts as 0 and not as an error.
  // Null input and a length of 0 give the same.
  EXPECT_EQ(encryption.blockEncrypt(data, 100, data), 0);
  EXPECT_EQ(encryption.blockEncrypt(nullptr, 128, data), 0);
  EXPECT_EQ(encryption.padEncrypt(data, 0, data), 0);
  EXPECT_EQ(encryption.padEncrypt(data, 16, data), -1);
  EXPECT_EQ(decryption.padDecrypt(data, 16, data), -1);
  // The length is judged before the mode: 17 is no multiple of 16, so this gives -7 where the line
  // above gives -1.
  EXPECT_EQ(decryption.padDecrypt(data, 17, data), -7);

  // The copy is taken while the object holds a working ECB encryption, and must not notice what
  // happens to the original next.
  const AES_Encryption copy = encryption = AES_Encryption(AES_ECB, data, 16, nullptr);
  // Assigning through the base class puts a decryption's state into an encryption object, which
  // then has to answer -6 instead of encrypting.
  static_cast<AES_Base&>(encryption) = decryption;
  EXPECT_EQ(encryption.blockEncrypt(data, 128, data), -6);
  EXPECT_EQ(copy.padEncrypt(data, 16, data), 32);
  EXPECT_EQ(copy.padEncrypt(data, INT_MAX, data), 0) << "the result would not fit an int";
}

TEST(Rc4, GivesThePublishedKeystreamAcrossCalls) {
  const Bytes key = fromHex("0102030405");  // RFC 6229
  DAZodadeNS::RC4_KEY cipher(key.size(), key.data());
  // RC4 combines its keystream with the data by XOR, so zeros come out as the keystream itself.
  // The last 16 bytes are those at offset 4096.
  Bytes stream(4096 + 16);
  cipher.RC4(5, &stream[0], &stream[0]);
  // A negative length must leave the keystream where it is, or the bytes after the fifth would no
  // longer match.
  cipher.RC4(-1, nullptr, nullptr);
  cipher.RC4(stream.size() - 5, &stream[5], &stream[5]);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 16),
            fromHex("b2396305f03dc027ccc3524a0a1118a8"));
  EXPECT_EQ(Bytes(stream.end() - 16, stream.end()), fromHex("ff25b58995996707e51fbdf08b34d875"));
}

// OpenSSL keeps RC4 for the same reason as we do, and marks it deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Bytes oracleRc4(const Bytes& key, const Bytes& data) {
  ::RC4_KEY schedule;
  RC4_set_key(&schedule, key.size(), key.data());
  Bytes output(data.size());
  ::RC4(&schedule, data.size(), data.data(), output.data());
  return output;
}
#pragma GCC diagnostic pop

TEST(Rc4, AgreesWithOpenSslForAnyKeyWhereverTheDataIsSplit) {
  std::mt19937 random(1);
  for (int trial = 0; trial < 200; ++trial) {
    const Bytes key = bytesOf(randomBytes(1 + random() % 256, random()));
    Bytes data = bytesOf(randomBytes(random() % 2000, random()));
    const Bytes expected = oracleRc4(key, data);
    DAZodadeNS::RC4_KEY cipher(key.size(), key.data());
    // The split may be 0 or the whole size, so either call can be left with nothing. Adding 1 also
    // keeps the divisor from being 0 when the data is empty.
    const int split = random() % (data.size() + 1);
    cipher.RC4(split, data.data(), data.data());
    cipher.RC4(data.size() - split, data.data() + split, data.data() + split);
    ASSERT_EQ(data, expected) << trial;
  }
}

TEST(Rc4, ReadsNothingOfAnEmptyKey) {
  // The key byte 9 comes with a length of 0 or less, so it must have no effect: the stream has to
  // equal that of a single zero byte.
  const auto keystream = [](int keyLength, unsigned char key) {
    Bytes stream(8);
    DAZodadeNS::RC4_KEY(keyLength, &key).RC4(stream.size(), stream.data(), stream.data());
    return stream;
  };
  EXPECT_EQ(keystream(0, 9), keystream(1, 0));
  EXPECT_EQ(keystream(-3, 9), keystream(1, 0));
}

}  // namespace
}  // namespace DAZodadeNS
