/*
 * Checks the settings both as loaded from the test asset and as objects filled by hand. Together
 * the tests cover the choice of address, the switches that ignore their stored value, and the life
 * of the cached salt from first read to failure.
 */
#include "framework/server/CoreServerSettings.h"

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"

namespace framework {
namespace {

using Server = CoreServerSettings::eSelectedServer;

std::shared_ptr<const CoreServerSettings> Asset() {
  // Set on each call, so no test depends on another having run first.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  return platform::Resources::Load<CoreServerSettings>("Settings/CoreServerSettings");
}

TEST(CoreServerSettings, TheAssetHasFiveServersAnOfflineProductionAndASaltThatDeciphers) {
  auto asset = Asset();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->serverList.size(), 5u);
  EXPECT_EQ(asset->serverURL(false), "");  // release: production, which has no address here
  EXPECT_EQ(asset->serverURL(true), "");   // development: a hosted server without address
  EXPECT_EQ(asset->RequestTimeLimit(), 30.0f);
  // serverHash fills its cache even on a const object, so working on a copy keeps the deciphered
  // salt out of the loaded asset.
  CoreServerSettings copy = *asset;
  EXPECT_FALSE(copy.serverHash().empty());
  EXPECT_EQ(copy.PayloadKey().size(), 32u);
  EXPECT_EQ(copy.PayloadIV().size(), 16u);
}

TEST(CoreServerSettings, ReleaseBuildsFollowTheProductionServerAndDevelopmentBuildsTheSelectedOne) {
  CoreServerSettings settings;
  settings.serverList = {{Server::production, "https://game.example.com/"},
                         {Server::localhost2, "http://localhost:9090/"}};
  settings._selectedServer = Server::localhost2;
  settings._productionServer = Server::production;
  // The build kind is passed in, so the result is the same whichever way the test itself is built.
  EXPECT_EQ(settings.serverURL(false), "https://game.example.com/index.php/");
  EXPECT_EQ(settings.serverURL(true), "http://localhost:9090/index.php/");
  settings._entryPoint = "gate";
  EXPECT_EQ(settings.serverURL(false), "https://game.example.com/gate.php/");
  settings._productionServer = Server::development;  // no entry: nothing is sent
  EXPECT_EQ(settings.serverURL(false), "");
}

TEST(CoreServerSettings, DevelopmentSwitchesReadFalseWhateverTheAssetStores) {
  CoreServerSettings settings;
  // Stores true through the serializer, so the getters are tested against set fields and not
  // against defaults.
  ASSERT_TRUE(platform::serial::PopulateText(settings, R"({"_forceRegister":true,"_forceUserId":true,
      "_forceLoadFromLogin":true,"_abtest_user_test_phase":true,"_abtest_forcetestname":"t"})")
                  .ok());
  EXPECT_FALSE(settings.ForceRegister());
  EXPECT_FALSE(settings.ForceUserId());
  EXPECT_FALSE(settings.forceLoadFromLogin());
  EXPECT_FALSE(settings.ABTest_Participate_Test_Phase());
  EXPECT_EQ(settings.ABTest_ForceTestName(), "");
}

TEST(CoreServerSettings, TheSaltIsCachedUntilClearedAndABadOneRaises) {
  CoreServerSettings settings = *Asset();
  const std::string salt = settings.serverHash();
  settings._passPhrase = "WrongPhrase000000000";
  EXPECT_EQ(settings.serverHash(), salt);  // cached
  settings.ClearDecryptedData();
  std::string read;
  EXPECT_THROW(read = settings.serverHash(), platform::crypto::CryptoError);
  // With no stored salt nothing is deciphered, so the wrong pass phrase no longer matters.
  settings._serverHash.clear();
  EXPECT_EQ(settings.serverHash(), "");
  // Eight Base64 characters hold at most 6 bytes, so the 32-byte length check must fail.
  settings.cryptoKey = "c2hvcnQ=";
  EXPECT_THROW(read = settings.PayloadKey(), platform::crypto::CryptoError);
}

}  // namespace
}  // namespace framework
