/*
 * Checks Rijndael256 against a known vector, by round trips at lengths around the block size, and
 * by the inputs it must refuse. Sealed sizes are checked as well, because the padding always adds
 * between 1 and 32 bytes.
 */
#include "platform/crypto/Rijndael256.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Hex.h"

namespace platform::crypto {
namespace {

using platform::testing::FromHex;

TEST(Rijndael256, MatchesThePublishedVectorForA256BitBlockAndKey) {
  const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
  const std::string plain = FromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
  // With a zero IV the first CBC block is the block cipher itself; PKCS7 adds a block.
  const std::string zeroIv(32, '\0');
  const std::string sealed = Rijndael256::EncryptCbc(key, zeroIv, plain);
  ASSERT_EQ(sealed.size(), 64u);
  EXPECT_EQ(ToHex(sealed.substr(0, 32)), "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
  EXPECT_EQ(Rijndael256::DecryptCbc(key, zeroIv, sealed), plain);
}

TEST(Rijndael256, RoundTripsEveryLengthAroundABlock) {
  const std::string key = RandomBytes(32);
  const std::string iv = RandomBytes(32);
  // 0 and 32 gain a whole block of padding, 31 gains a single byte, and 33 and 100 end in a partly
  // filled block.
  for (size_t length : {0u, 1u, 31u, 32u, 33u, 100u}) {
    const std::string plain(length, 'p');
    const std::string sealed = Rijndael256::EncryptCbc(key, iv, plain);
    // 31 gives (0 + 1) * 32 = 32, 32 gives 64 and 100 gives 128.
    EXPECT_EQ(sealed.size(), (length / 32 + 1) * 32);
    EXPECT_EQ(Rijndael256::DecryptCbc(key, iv, sealed), plain);
  }
}

TEST(Rijndael256, RefusesBadSizesAndCipherTextsThatDoNotDecipher) {
  const std::string key(32, 'k');
  const std::string iv(32, 'i');
  EXPECT_THROW(Rijndael256::EncryptCbc(std::string(20, 'k'), iv, "x"), CryptoError);
  // 16 bytes would do for AES, but the IV has to match the 32-byte block.
  EXPECT_THROW(Rijndael256::EncryptCbc(key, std::string(16, 'i'), "x"), CryptoError);
  EXPECT_THROW(Rijndael256::DecryptCbc(key, iv, ""), CryptoError);
  EXPECT_THROW(Rijndael256::DecryptCbc(key, iv, std::string(31, 'c')), CryptoError);
  const std::string sealed = Rijndael256::EncryptCbc(key, iv, "secret");
  int refused = 0;
  // Tries the keys 'a' to 'h'; the real one, 'k', is not among them.
  for (char k = 'a'; k < 'a' + 8; ++k) {
    try {
      // A wrong key may by chance leave valid padding, so a different text counts as refused just
      // like an exception.
      if (Rijndael256::DecryptCbc(std::string(32, k), iv, sealed) != "secret") ++refused;
    } catch (const CryptoError&) {
      ++refused;
    }
  }
  EXPECT_EQ(refused, 8);
}

}  // namespace
}  // namespace platform::crypto
