#pragma once
// Text-to-text ciphers and encodings over platform/crypto: Base64 of UTF-8 text, AES in
// CBC mode with PKCS7 padding keyed by texts, and the MD5 of a text. The key and the IV
// are texts whose characters are the key bytes, one byte per character (a character
// beyond ASCII becomes the byte of "?"); 16, 24 or 32 characters choose AES-128, -192
// or -256, and the IV has 16. Callers keep their keys in settings and pass them here.
// Stateless: nothing is kept and nothing is logged.
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace framework {

class CryptUtils {
 public:
  using Error = platform::crypto::CryptoError;

  // Standard Base64 (RFC 4648 alphabet, padded, no line breaks) of the text's bytes.
  static std::string Base64Encode(std::string_view plainText);
  // The decoded bytes read as UTF-8 text (invalid sequences become U+FFFD). Throws
  // Error for text that is not strict Base64.
  static std::string Base64Decode(std::string_view base64EncodedData);
  // Base64 of the cipher text. Throws Error for a key or IV of a wrong length.
  static std::string Encrypt(std::string_view plainText, std::string_view key, std::string_view iv);
  // The plain text as UTF-8. A cipher text that is not Base64 is answered unchanged (a
  // text that was never encrypted passes through); a wrong key or IV, or data that does
  // not decipher, throws Error.
  static std::string Decrypt(std::string_view cipherText, std::string_view key, std::string_view iv);
  // The MD5 of the text's bytes as 32 lower-case hexadecimal digits.
  static std::string Md5(std::string_view text);

  // The key bytes of a key or IV text: one per character, "?" for a character beyond
  // ASCII (and for each byte of a broken sequence).
  static std::string KeyBytes(std::string_view text);
  // The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
  static std::string Utf8Text(std::string bytes);
};

}  // namespace framework
