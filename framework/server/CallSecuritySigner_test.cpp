/*
 * Compares the signer with digests computed directly, for settings holding an enciphered salt, no
 * salt, and a salt that cannot be deciphered.
 */
#include "framework/server/CallSecuritySigner.h"

#include <gtest/gtest.h>

#include <cctype>

#include "framework/server/StringCipher.h"
#include "platform/crypto/Crypto.h"

namespace framework {
namespace {

TEST(ServerCallSecuritySigner, SignsWithTheDecipheredSaltAndChecksCaseSensitively) {
  auto settings = std::make_shared<CoreServerSettings>();
  settings->_passPhrase = "AnyPhrase20Chars1234";
  // Encrypt reads the pass phrase here, so it must be set before this line.
  settings->_serverHash = StringCipher::Encrypt("pepper", settings->_passPhrase);
  CallSecuritySigner signer(settings);
  const std::string json = R"({"version":0.1,"protocol_version":2})";
  const std::string signature = signer.Sign(json);
  EXPECT_EQ(signature, signer.Sign(json));
  EXPECT_EQ(signature, platform::crypto::Md5Hex(json + "pepper"));
  ASSERT_EQ(signature.size(), 32u);
  for (char c : signature) EXPECT_TRUE(std::isdigit(c) || (c >= 'a' && c <= 'f'));
  EXPECT_TRUE(signer.Check(json, signature));
  std::string upper = signature;
  // The digest is lowercase hex and Check compares exactly, so the same digits in capitals must
  // fail.
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_FALSE(signer.Check(json, upper));
  EXPECT_EQ(signer.Md5(json), platform::crypto::Md5Hex(json));
}

TEST(ServerCallSecuritySigner, WithoutASaltTheSignatureIsThePlainDigestAndABadSaltSignsNothing) {
  auto settings = std::make_shared<CoreServerSettings>();
  CallSecuritySigner signer(settings);
  EXPECT_EQ(signer.Sign("{}"), signer.Md5("{}"));
  // The signer shares this settings object, so the new salt counts from the next Sign, which
  // throws and returns no signature.
  settings->_serverHash = "bm90IGEgc2FsdA==";
  EXPECT_THROW(signer.Sign("{}"), platform::crypto::CryptoError);
}

}  // namespace
}  // namespace framework
