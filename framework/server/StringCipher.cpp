/*
 * Packs everything Decrypt needs except the pass phrase into one text: Encrypt puts the random
 * salt and IV in front of the cipher text, and Decrypt cuts them off again by fixed lengths to
 * derive the same key.
 */
#include "framework/server/StringCipher.h"

#include "platform/crypto/Crypto.h"
#include "platform/crypto/Rijndael256.h"

namespace framework {
namespace {

// 256 / 8 = 32 bytes, the one length shared by salt, IV and key; changing it makes texts already
// stored unreadable.
constexpr size_t BYTES = StringCipher::_keysize / 8;

std::string DeriveKey(std::string_view passPhrase, std::string_view salt) {
  return platform::crypto::Pbkdf2HmacSha1(passPhrase, salt, StringCipher::_derivationIterations, BYTES);
}

}  // namespace

std::string StringCipher::Generate256BitsOfRandomEntropy() { return platform::crypto::RandomBytes(BYTES); }

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  const std::string salt = Generate256BitsOfRandomEntropy();
  const std::string iv = Generate256BitsOfRandomEntropy();
  const std::string sealed = platform::crypto::Rijndael256::EncryptCbc(DeriveKey(passPhrase, salt), iv, plainText);
  return platform::crypto::Base64Encode(salt + iv + sealed);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  std::string bytes;
  if (!platform::crypto::TryBase64Decode(cipherText, bytes))
    throw platform::crypto::CryptoError("an enciphered text is not Base64");
  // Without this check substr could throw out_of_range instead of CryptoError. Exactly 64 bytes
  // pass and leave an empty cipher text to DecryptCbc.
  if (bytes.size() < 2 * BYTES) throw platform::crypto::CryptoError("an enciphered text is too short");
  const std::string_view all(bytes);
  const std::string_view salt = all.substr(0, BYTES);
  const std::string_view iv = all.substr(BYTES, BYTES);
  return platform::crypto::Rijndael256::DecryptCbc(DeriveKey(passPhrase, salt), iv, all.substr(2 * BYTES));
}

}  // namespace framework
