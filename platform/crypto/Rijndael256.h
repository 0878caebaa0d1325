#pragma once
// Rijndael with a 256-bit block (not AES, whose block is 128 bits) in CBC mode with PKCS7
// padding to the 32-byte block, over libmcrypt's "rijndael-256". Keys of 16, 24 or 32
// bytes; the IV has 32 bytes. Bad sizes, and a cipher text that does not decipher, throw
// CryptoError. Safe to call from any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace platform::crypto {

class Rijndael256 {
 public:
  static constexpr size_t BLOCK_SIZE = 32;

  Rijndael256() = delete;

  static std::string EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain);
  static std::string DecryptCbc(std::string_view key, std::string_view iv, std::string_view cipher);
};

}  // namespace platform::crypto
