/*
 * Checks that a text survives encryption and decryption, that its length follows from the block
 * size, and that damaged or foreign input is refused.
 */
#include "framework/server/StringCipher.h"

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"

namespace framework {
namespace {

constexpr const char* PHRASE = "AnyPhrase20Chars1234";

TEST(ServerStringCipher, RoundTripsWithFreshSaltAndIVEachTime) {
  // The texts are empty, short, several blocks long and non-ASCII. Padding always adds at least
  // one byte, so the empty text still takes a block (64 + 32 = 96 bytes) and 100 characters take
  // four (64 + 128 = 192).
  for (const std::string& text :
       {std::string(), std::string("salt"), std::string(100, 'x'), std::string("\xc3\xa9t\xc3\xa9")}) {
    const std::string first = StringCipher::Encrypt(text, PHRASE);
    const std::string second = StringCipher::Encrypt(text, PHRASE);
    EXPECT_NE(first, second);
    EXPECT_EQ(StringCipher::Decrypt(first, PHRASE), text);
    EXPECT_EQ(StringCipher::Decrypt(second, PHRASE), text);
    // salt and IV (64 bytes) before the blocks of the text
    EXPECT_EQ(platform::crypto::Base64Decode(first).size(), 64 + (text.size() / 32 + 1) * 32);
  }
  EXPECT_EQ(StringCipher::Generate256BitsOfRandomEntropy().size(), 32u);
}

TEST(ServerStringCipher, RefusesTextThatIsNotOneOfItsOwn) {
  const std::string sealed = StringCipher::Encrypt("secret salt", PHRASE);
  int refused = 0;
  try {
    // A wrong key can by chance leave valid padding, so a differing text counts as refused just as
    // an exception does.
    refused += StringCipher::Decrypt(sealed, "AnotherPhrase20Chars") != "secret salt";
  } catch (const platform::crypto::CryptoError&) {
    ++refused;
  }
  EXPECT_EQ(refused, 1);
  EXPECT_THROW(StringCipher::Decrypt("not base64!", PHRASE), platform::crypto::CryptoError);
  EXPECT_THROW(StringCipher::Decrypt(platform::crypto::Base64Encode(std::string(63, 'a')), PHRASE),
               platform::crypto::CryptoError);
  EXPECT_THROW(StringCipher::Decrypt(platform::crypto::Base64Encode(std::string(64, 'a')), PHRASE),
               platform::crypto::CryptoError);
}

}  // namespace
}  // namespace framework
