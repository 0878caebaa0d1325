/*
 * Tests the catalog on its own and then the whole chain as the installer binds it. Bundle records
 * are read from JSON into a static model that both tests look up through the catalog. The fixture
 * points the persistent data path at a test folder, because the installed cache writes there. The
 * second test follows one asset from a cache miss through an HTTP download to a sprite.
 */
#include "framework/kernel/assets/DIBundleInstaller.h"

#include "framework/kernel/assets/AssetManager.h"
#include "framework/kernel/assets/AssetTestSupport.h"
#include "framework/kernel/assets/StaticModelBundleCatalog.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using testing::Bytes;
using testing::MakeBundle;
using testing::PngHeader;

class BundleInstallerTest : public testing::AssetTest {
 protected:
  void SetUp() override {
    testing::AssetTest::SetUp();
    // The path is shared by the whole process, so the old one is kept for TearDown; otherwise
    // later tests would go on using this fixture's folder.
    previousData = platform::Application::PersistentDataPath();
    platform::Application::SetPersistentDataPath(data.Path());
  }
  void TearDown() override {
    platform::Application::SetPersistentDataPath(previousData);
    testing::AssetTest::TearDown();
  }
  // The model's bundle table from JSON text.
  void Records(const std::string& bundles) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(platform::serial::PopulateText(*model, R"({"bundles": )" + bundles + "}").ok());
  }

  std::filesystem::path previousData;
  std::shared_ptr<GameStaticModel<>> model = std::make_shared<GameStaticModel<>>();
};

TEST_F(BundleInstallerTest, TheCatalogReadsTheStaticModelsRecordsAndRefusesUnreadableOnes) {
  // One good record beside two that each fail in one field: "xyz" is not 32 hex digits, and "-1"
  // is not an unsigned number.
  Records(R"({
    "icons_android": {"name": "icons_android", "url": "https://cdn.invalid/b", "priority": 2,
                      "hash": "000000000000000000000000000000ff", "crc": "4042322160"},
    "bad_hash": {"name": "bad_hash", "url": "u", "hash": "xyz", "crc": "1"},
    "bad_crc": {"name": "bad_crc", "url": "u", "hash": "000000000000000000000000000000ff", "crc": "-1"}
  })");
  StaticModelBundleCatalog catalogOfModel(model);
  // Listing does not judge the records: the bad ones appear here too and are refused only by
  // FindBundle.
  EXPECT_EQ(catalogOfModel.BundleIds(), (std::vector<std::string>{"icons_android", "bad_hash", "bad_crc"}));
  auto icons = catalogOfModel.FindBundle("icons_android");
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->name, "icons_android");
  // The record's url is a base, to which the catalog adds a slash and the bundle name.
  EXPECT_EQ(icons->url, "https://cdn.invalid/b/icons_android");
  EXPECT_EQ(icons->hash[15], 0xff);
  EXPECT_EQ(icons->crc, 4042322160u);
  EXPECT_EQ(icons->priority, 2);
  platform::testing::LogCapture log;
  EXPECT_FALSE(catalogOfModel.FindBundle("bad_hash"));
  EXPECT_FALSE(catalogOfModel.FindBundle("bad_crc"));
  EXPECT_TRUE(log.Contains("bundle record 'bad_hash' has no readable hash"));
  EXPECT_TRUE(log.Contains("bundle record 'bad_crc' has no readable checksum"));
  EXPECT_FALSE(catalogOfModel.FindBundle("absent"));
}

TEST_F(BundleInstallerTest, BindsOneAssetManagerMadeAtBuildThatServesTheModelsBundlesOverHttp) {
  ServeOverHttp();
  const Bytes archive = MakeBundle("icons_android", {{"assets/icons/goldicon.png", PngHeader(4, 4)}});
  std::filesystem::create_directories(server.Path());
  platform::testing::WriteText(server / "icons_android", std::string(archive.begin(), archive.end()));
  // The url ends in "bundles" and the catalog adds the name. The checksum is computed from the
  // served archive, so the CRC comparison in the cache passes on real bytes.
  Records(R"({"icons_android": {"name": "icons_android", "url": ")" + bundleHost.BaseUrl() +
          R"(bundles", "hash": "0000000000000000000000000000000a", "crc": ")" + std::to_string(testing::Crc(archive)) +
          R"("}})");
  Map("goldicon", "icons_android");

  platform::di::Container container;
  container.Bind<IMessageBus>().FromInstance(bus);
  container.Bind<IGameStaticModel>().FromInstance(std::static_pointer_cast<IGameStaticModel>(model));
  container.Bind<platform::net::IHttpClient>().FromInstance(&http);
  DIBundleInstaller installer;
  container.Install(installer);
  // Capture has to begin before Initialize, because the manager is made there and logs its message
  // at that moment.
  platform::testing::LogCapture log;
  container.Initialize();
  EXPECT_TRUE(log.Contains("#AssetManager# Atlas is not created!")) << "made at build, before anyone asks";

  auto provider = container.Resolve<IAssetProvider>();
  // The two interface pointers have unrelated types, so both are cast to AssetManager before they
  // are compared.
  EXPECT_EQ(dynamic_cast<AssetManager*>(provider.get()),
            dynamic_cast<AssetManager*>(container.Resolve<IProvideFromAtlas>().get()))
      << "one shared instance";
  auto cacheOfContainer = container.Resolve<BundleCache>();
  EXPECT_EQ(cacheOfContainer, container.Resolve<BundleCache>());

  const auto source = container.Resolve<IBundleCatalog>()->FindBundle("icons_android");
  ASSERT_TRUE(source);
  EXPECT_FALSE(provider->ProvideResourceByName<platform::Sprite>("goldicon", false, CleanType::MANUAL))
      << "not in the cache yet: the link never waits for a download";
  // The hash has to be the catalog's, since it forms the file name under which the cached version
  // is looked up.
  auto request = cacheOfContainer->Request(source->name, source->url, source->hash, source->crc);
  // Polling IsDone does more than wait: the first poll after the transfer ends checks and stores
  // the bundle, so the file exists by the time it is tested below.
  ASSERT_TRUE(Await([&] { return request->IsDone(); }));
  ASSERT_EQ(request->Error(), "");
  EXPECT_TRUE(std::filesystem::exists(data / ("Bundles/icons_android/" + HashToHex(source->hash) + ".bundle")))
      << "cached in the persistent data folder";
  // The same call that gave null above now succeeds on the same manager, with nothing rebuilt in
  // between.
  auto sprite = provider->ProvideResourceByName<platform::Sprite>("goldicon", false, CleanType::MANUAL);
  ASSERT_TRUE(sprite);
  // The asset is asked for by its short name, but the sprite carries the full path within the
  // bundle.
  EXPECT_EQ(sprite->name, "Bundles/icons_android/assets/icons/goldicon.png");
  container.Dispose();
}

}  // namespace
}  // namespace framework
