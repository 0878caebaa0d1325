#pragma once
// The pass-phrase cipher the signing salt is stored in: Base64 of salt (32 bytes) ‖ IV
// (32 bytes) ‖ cipher text, the key derived from the pass phrase and the salt by PBKDF2
// with HMAC-SHA1, the text enciphered with Rijndael at a 256-bit block in CBC mode with
// PKCS7 padding.
#include <string>
#include <string_view>

namespace framework {

class StringCipher {
 public:
  static constexpr int _keysize = 256;
  static constexpr int _derivationIterations = 1000;

  StringCipher() = delete;

  // A fresh random salt and IV each time, so two encryptions of one text differ.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
  // Throws CryptoError for text that is not Base64, shorter than salt and IV, or that does
  // not decipher with the pass phrase.
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
  // 32 bytes from the cryptographic random source.
  static std::string Generate256BitsOfRandomEntropy();
};

}  // namespace framework
