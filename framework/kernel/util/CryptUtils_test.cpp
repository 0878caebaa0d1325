#include "framework/kernel/util/CryptUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

// Test keys of the right lengths; the product's keys live in the server settings asset.
constexpr std::string_view KEY = "0123456789abcdef0123456789abcdef";
constexpr std::string_view IV = "abcdef9876543210";

TEST(CryptUtils, Base64MatchesTheRfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(CryptUtils::Base64Encode(plain), encoded);
    EXPECT_EQ(CryptUtils::Base64Decode(encoded), plain);
  }
  EXPECT_EQ(CryptUtils::Base64Decode(CryptUtils::Base64Encode("h\xC3\xA9llo \xE2\x82\xAC")), "h\xC3\xA9llo \xE2\x82\xAC");
  EXPECT_THROW(CryptUtils::Base64Decode("{\"a\":1}"), CryptUtils::Error);
  // Bytes that are not UTF-8 read as the replacement character, as a text would.
  EXPECT_EQ(CryptUtils::Base64Decode(CryptUtils::Base64Encode("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
}

TEST(CryptUtils, Md5MatchesTheRfc1321VectorsInLowerCaseHex) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& [text, digest] : vectors) EXPECT_EQ(CryptUtils::Md5(text), digest) << text;
}

TEST(CryptUtils, AesCbcWithTextKeysMatchesOpenSslAndRoundTrips) {
  // Expected values from `openssl enc -aes-256-cbc -K <hex of KEY> -iv <hex of IV> -base64`
  // (the NIST block vectors themselves are checked where platform/crypto is tested).
  EXPECT_EQ(CryptUtils::Encrypt(R"({"gameData":{}})", KEY, IV), "9TSgmdJHwpIsKr+gLSnQ1A==");
  EXPECT_EQ(CryptUtils::Encrypt("", KEY, IV), "eMLMKwWRGewiFRmnqG3ddw==");  // one padding block
  EXPECT_EQ(CryptUtils::Encrypt("h\xC3\xA9llo \xE2\x82\xAC", KEY, IV), "B8MgOHe6AuerpPxMDoKyDg==");
  for (std::string text : {std::string(""), std::string("plain"), std::string(1000, 'x'),
                           std::string("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x8D")})
    EXPECT_EQ(CryptUtils::Decrypt(CryptUtils::Encrypt(text, KEY, IV), KEY, IV), text);
}

TEST(CryptUtils, KeysAreOneBytePerCharacterWithQuestionMarksBeyondAscii) {
  EXPECT_EQ(CryptUtils::KeyBytes("ab\xC3\xA9" "c"), "ab?c");
  EXPECT_EQ(CryptUtils::KeyBytes("a\xFF"), "a?");
  // So a 32-character key with one accented letter is still AES-256, keyed with "?".
  std::string accented(KEY);
  accented.replace(0, 1, "\xC3\xA9");
  std::string questioned(KEY);
  questioned[0] = '?';
  EXPECT_EQ(CryptUtils::Encrypt("t", accented, IV), CryptUtils::Encrypt("t", questioned, IV));
}

TEST(CryptUtils, DecryptPassesPlainTextThroughAndRefusesWrongKeys) {
  EXPECT_EQ(CryptUtils::Decrypt(R"({"gameData":{}})", KEY, IV), R"({"gameData":{}})");
  const std::string sealed = CryptUtils::Encrypt("secret", KEY, IV);
  EXPECT_THROW(CryptUtils::Decrypt(sealed, KEY.substr(1), IV), CryptUtils::Error);
  EXPECT_THROW(CryptUtils::Encrypt("secret", KEY, IV.substr(1)), CryptUtils::Error);
  std::string otherKey(KEY);
  otherKey[5] = 'z';
  // A wrong key almost always leaves broken padding; when it does not, the text differs.
  try {
    EXPECT_NE(CryptUtils::Decrypt(sealed, otherKey, IV), "secret");
  } catch (const CryptUtils::Error&) {
  }
}

}  // namespace
}  // namespace framework
