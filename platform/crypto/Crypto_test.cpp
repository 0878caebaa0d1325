/*
 * Compares the crypto functions with known input and output pairs, then checks what they refuse:
 * wrong sizes, cipher texts that do not decipher and malformed Base64. Binary inputs are written
 * as hex or as strings with an explicit length, so zero bytes survive. Tests that run on one
 * thread also share its OpenSSL contexts, so a failed decrypt followed by a good one shows that
 * nothing is carried over.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/Hex.h"

namespace platform::crypto {
namespace {

using platform::testing::FromHex;

TEST(Crypto, HmacSha256MatchesPublishedVectors) {
  EXPECT_EQ(HmacSha256Hex("key", "The quick brown fox jumps over the lazy dog"),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
  // The empty key takes the branch that hands OpenSSL a stand-by pointer instead of the key's own.
  EXPECT_EQ(HmacSha256Hex("", ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Crypto, Md5MatchesPublishedDigestsInLowerCaseHex) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Md5Hex(std::string("a\0b", 3)), Md5Hex(std::string("a\0b", 3)));
  // A digest that stopped at the zero byte would equal that of "a".
  EXPECT_NE(Md5Hex(std::string("a\0b", 3)), Md5Hex("a"));
  // Small bytes must keep their leading zero digit, and bytes above 0x7f must not be taken as
  // negative indexes.
  EXPECT_EQ(ToHex(std::string("\x00\x0f\xf0\xff", 4)), "000ff0ff");
}

TEST(Crypto, AesCbcMatchesPublishedVectorsAndPadsToTheBlock) {
  // Both fields are hex. The 32, 48 or 64 digits of a key make 16, 24 or 32 bytes and so choose
  // the AES variant.
  struct Case {
    const char* key;
    const char* cipherBlock;
  };
  // The first block of the CBC examples for the three key sizes; our output adds one
  // block of PKCS7 padding after it.
  const std::vector<Case> cases = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
  };
  const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // Exactly one block, so the padding fills a second one and the sealed size is 32.
  const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  for (const Case& c : cases) {
    const std::string key = FromHex(c.key);
    const std::string sealed = AesCbcEncrypt(key, iv, plain);
    ASSERT_EQ(sealed.size(), 32u) << c.key;
    EXPECT_EQ(ToHex(sealed.substr(0, 16)), c.cipherBlock);
    EXPECT_EQ(AesCbcDecrypt(key, iv, sealed), plain);
  }
  const std::string key = FromHex(cases[2].key);
  // Even an empty text is sealed to one block, made of padding alone.
  EXPECT_EQ(AesCbcEncrypt(key, iv, "").size(), 16u);
  EXPECT_EQ(AesCbcDecrypt(key, iv, AesCbcEncrypt(key, iv, "")), "");
  // 21 bytes, so the last block is partly text and partly padding.
  const std::string text = "{\"session\":\"s\",\"n\":1}";
  EXPECT_EQ(AesCbcDecrypt(key, iv, AesCbcEncrypt(key, iv, text)), text);
}

TEST(Crypto, AesRefusesBadKeysIVsAndCipherTexts) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  // Key and IV are each one byte short here and in the next check.
  EXPECT_THROW(AesCbcEncrypt(std::string(31, 'k'), iv, "x"), CryptoError);
  EXPECT_THROW(AesCbcEncrypt(key, std::string(15, 'i'), "x"), CryptoError);
  // 17 bytes, one more than a block.
  EXPECT_THROW(AesCbcDecrypt(key, iv, "not a whole block"), CryptoError);
  std::string sealed = AesCbcEncrypt(key, iv, "hello");
  // The key has a valid length but the wrong value, so the refusal comes from the padding check.
  // All inputs are fixed, so the outcome repeats from run to run.
  EXPECT_THROW(AesCbcDecrypt(std::string(32, 'K'), iv, sealed), CryptoError);
  // A usable context stays behind after a failure.
  EXPECT_EQ(AesCbcDecrypt(key, iv, sealed), "hello");
}

TEST(Crypto, Pbkdf2HmacSha1MatchesPublishedVectors) {
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", "salt", 1, 20)), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", "salt", 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", "salt", 4096, 20)), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
  // 25 bytes exceed the 20 that one SHA-1 output gives, so the derivation has to join a second
  // block and cut it.
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25)),
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
  EXPECT_THROW(Pbkdf2HmacSha1("p", "s", 0, 20), CryptoError);
}

TEST(Crypto, RandomBytesAreFreshEachTime) {
  const std::string a = RandomBytes(32);
  const std::string b = RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two equal draws of 32 random bytes are too unlikely to make this test flaky.
  EXPECT_NE(a, b);
  EXPECT_TRUE(RandomBytes(0).empty());
}

TEST(Crypto, Base64RoundTripsThePublishedVectors) {
  // The lengths cover the three remainders modulo 3, and with them no, one and two padding signs;
  // the last pair holds bytes that are not text.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff", 2), "AP8="},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(Base64Encode(bytes), text);
    // Starts non-empty so that decoding "" has to clear it.
    std::string decoded = "unchanged";
    ASSERT_TRUE(TryBase64Decode(text, decoded)) << text;
    EXPECT_EQ(decoded, bytes);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
}

TEST(Crypto, Base64ReadsPastTheWhitespaceAServerOrAProxyAdds) {
  for (std::string_view text : {"Zm9vYmFy\n", " Zm9vYmFy", "Zm9v\r\nYmFy\r\n", "Zm9v YmFy\t"}) {
    std::string decoded;
    ASSERT_TRUE(TryBase64Decode(text, decoded)) << text;
    EXPECT_EQ(decoded, "foobar");
  }
  std::string empty = "unchanged";
  // Without its newline the text is empty, which is valid and decodes to no bytes.
  ASSERT_TRUE(TryBase64Decode("\n", empty));
  EXPECT_EQ(empty, "");
}

TEST(Crypto, Base64IsStrict) {
  // These fail at different checks: "Zg=" by its length, "Zm9*" by the alphabet, "Zm=v" by a sign
  // in the middle, "====" by having more than two signs, and "Zm9v\nZ" by the 5 characters left
  // without the line break.
  for (std::string_view bad : {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9v\nZ", " Zm9", "Zm9*", "{\"result\":1}",
                               "<html></html>", "Zm=v"}) {
    std::string out = "unchanged";
    EXPECT_FALSE(TryBase64Decode(bad, out)) << bad;
    EXPECT_EQ(out, "unchanged");
    EXPECT_THROW(Base64Decode(bad), CryptoError) << bad;
  }
}

}  // namespace
}  // namespace platform::crypto
