#pragma once
// Digests, ciphers and encodings over OpenSSL 3's EVP interfaces, behind one header so
// the rest of the code never sees OpenSSL types. Byte buffers travel as std::string (and
// std::string_view): they hold bytes, not necessarily text.
//
//   std::string digest = crypto::Md5Hex(text);                      // 32 lower-case hex digits
//   std::string sealed = crypto::AesCbcEncrypt(key, iv, plain);     // PKCS7-padded
//   std::string plain2 = crypto::AesCbcDecrypt(key, iv, sealed);    // throws CryptoError
//   std::string key2 = crypto::Pbkdf2HmacSha1(passPhrase, salt, 1000, 32);
//   std::string text = crypto::Base64Encode(bytes);
//   std::string bytes2;  bool ok = crypto::TryBase64Decode(text, bytes2);
//
// Safe to call from any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::crypto {

// Bad input to a cipher or an encoding (a wrong key length, a cipher text that does not
// decipher, malformed Base64), or a failure of the library itself.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::string_view data);
// Lower-case hexadecimal, two digits per byte.
std::string Md5Hex(std::string_view data);
std::string ToHex(std::string_view bytes);

// HMAC-SHA256 of the data under the key, as lower-case hexadecimal.
std::string HmacSha256Hex(std::string_view key, std::string_view data);

// AES in CBC mode with PKCS7 padding. The key's length chooses the variant (16, 24 or
// 32 bytes); the IV has 16 bytes. Anything else, and a cipher text that does not
// decipher with the key and IV, throws CryptoError.
std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
std::string AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

// PBKDF2 with HMAC-SHA1: `length` bytes derived from the pass phrase and the salt.
std::string Pbkdf2HmacSha1(std::string_view passPhrase, std::string_view salt, int iterations, size_t length);

// `count` bytes from the cryptographic random source; throws CryptoError when it fails.
std::string RandomBytes(size_t count);

// Standard Base64 with padding and without line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict but for white space (spaces, tabs, line breaks), which is skipped anywhere: only
// the standard alphabet, a length that is a multiple of 4, padding only at the end. On
// failure `bytes` is left as it was.
bool TryBase64Decode(std::string_view text, std::string& bytes);
// The same, throwing CryptoError on malformed text.
std::string Base64Decode(std::string_view text);

}  // namespace platform::crypto
