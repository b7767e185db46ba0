// AES (FIPS 197) in the ECB, CBC and one-bit CFB modes of NIST SP 800-38A.
//
// ECB shows the patterns of its plain text, and is here for the document formats that require it.
// None of the modes detects tampering.

#pragma once

#include <memory>

#include "dazodade/export.h"

namespace DAZodadeNS {

enum AES_Mode : int {
  AES_ECB = 0,
  AES_CBC = 1,
  AES_CFB1 = 2,
};

/// What an operation returns instead of a length.
enum AES_Result : int {
  AES_NOTHING_DONE = 0,       ///< A null buffer, or a length that is too short or too long.
  AES_UNSUPPORTED_MODE = -1,  ///< CFB1 has no padding.
  AES_NOT_READY = -5,         ///< The object was made with a bad mode, key or key length.
  AES_WRONG_DIRECTION = -6,
  AES_BAD_PADDING = -7,
};

class AES_Core;

/// A cipher with its key, which is wiped on destruction. Nothing is thrown: see AES_Result.
///
/// **Every call starts again from the IV**, so a CBC or CFB1 message goes through in one call. As
/// no call changes the object, threads may share it. Input and output may be the same buffer, but
/// must not overlap otherwise; neither needs any alignment.
class ZR_API AES_Base {
public:
  AES_Base(const AES_Base& other);
  AES_Base& operator=(const AES_Base& other);
  virtual ~AES_Base();

protected:
  /// `keyLength` is 16, 24 or 32 bytes. `iv` has 16 bytes; null stands for zeros.
  AES_Base(AES_Mode mode, bool encrypt, const unsigned char* key, int keyLength,
           const unsigned char* iv);

  const AES_Core& core() const { return *core_; }

private:
  std::unique_ptr<AES_Core> core_;
};

class ZR_API AES_Encryption : public AES_Base {
public:
  AES_Encryption(AES_Mode mode, const unsigned char* key, int keyLength, const unsigned char* iv)
      : AES_Base(mode, true, key, keyLength, iv) {}

  /// Encrypts the whole blocks of 128 bits, ignores any rest, and returns the bits written.
  int blockEncrypt(const unsigned char* input, int lengthInBits, unsigned char* output) const;

  /// Adds 1 to 16 bytes of PKCS #7 padding, for which `output` needs room, and returns the bytes
  /// written. An empty input gives 0, not a block of padding.
  int padEncrypt(const unsigned char* input, int lengthInBytes, unsigned char* output) const;
};

class ZR_API AES_Decryption : public AES_Base {
public:
  AES_Decryption(AES_Mode mode, const unsigned char* key, int keyLength, const unsigned char* iv)
      : AES_Base(mode, false, key, keyLength, iv) {}

  /// Decrypts the whole blocks of 128 bits, ignores any rest, and returns the bits written.
  int blockDecrypt(const unsigned char* input, int lengthInBits, unsigned char* output) const;

  /// Removes the padding and returns the bytes written. When the padding is bad, all blocks but the
  /// last have been written; the check takes the same time wherever the fault lies.
  int padDecrypt(const unsigned char* input, int lengthInBytes, unsigned char* output) const;
};

}  // namespace DAZodadeNS
