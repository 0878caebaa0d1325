#include "framework/kernel/util/CryptUtils.h"

#include <cstdint>
#include <cstring>

namespace framework {
namespace {

// The length of the valid UTF-8 sequence starting at `i`, or 0 when none starts there.
size_t SequenceLength(std::string_view bytes, size_t i) {
  const auto b0 = static_cast<uint8_t>(bytes[i]);
  if (b0 < 0x80) return 1;
  size_t length;
  uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<uint8_t>(bytes[i + k]);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
  }
  return length;
}

// The end of the valid UTF-8 prefix of `bytes` from `i`: runs of ASCII go eight bytes at a
// time, since game data is mostly ASCII.
size_t ValidPrefix(std::string_view bytes, size_t i) {
  while (i < bytes.size()) {
    while (i + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    const size_t length = SequenceLength(bytes, i);
    if (length == 0) break;
    i += length;
  }
  return i;
}

}  // namespace

std::string CryptUtils::Base64Encode(std::string_view plainText) { return platform::crypto::Base64Encode(plainText); }

std::string CryptUtils::Base64Decode(std::string_view base64EncodedData) {
  return Utf8Text(platform::crypto::Base64Decode(base64EncodedData));
}

std::string CryptUtils::Encrypt(std::string_view plainText, std::string_view key, std::string_view iv) {
  return platform::crypto::Base64Encode(platform::crypto::AesCbcEncrypt(KeyBytes(key), KeyBytes(iv), plainText));
}

std::string CryptUtils::Decrypt(std::string_view cipherText, std::string_view key, std::string_view iv) {
  std::string sealed;
  if (!platform::crypto::TryBase64Decode(cipherText, sealed)) return std::string(cipherText);
  return Utf8Text(platform::crypto::AesCbcDecrypt(KeyBytes(key), KeyBytes(iv), sealed));
}

std::string CryptUtils::Md5(std::string_view text) { return platform::crypto::Md5Hex(text); }

std::string CryptUtils::KeyBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    out += length == 1 ? text[i] : '?';
    i += length == 0 ? 1 : length;
  }
  return out;
}

std::string CryptUtils::Utf8Text(std::string bytes) {
  size_t i = ValidPrefix(bytes, 0);
  if (i == bytes.size()) return bytes;  // the common case: valid all through, answered as it is
  std::string out(bytes, 0, i);
  while (i < bytes.size()) {
    const size_t length = SequenceLength(bytes, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace framework
