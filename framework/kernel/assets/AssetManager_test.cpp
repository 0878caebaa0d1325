/*
 * Runs the whole asset chain against a scratch assets folder, in-memory preferences and one small
 * bundle held in a local cache. The fixture plants some of the same names in several places with
 * different contents, so the returned sprite's name or the template's JSON tells which link
 * answered. The tests steer requests by writing asset-to-bundle map entries, then follow the
 * bundle's use count through acquisitions, releases, scene exits and disposal. The fixture writes
 * no map entries itself, so a test must map an asset before the bundle link can answer for it.
 */
#include "framework/kernel/assets/AssetManager.h"

#include "framework/kernel/assets/AssetTestSupport.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::Sprite;
using platform::Template;
using testing::Bytes;
using testing::PngHeader;
using testing::Text;

class AssetManagerTest : public testing::AssetTest {
 protected:
  // The base SetUp comes first because it points the resources root and the current preferences at
  // the scratch copies the manager will read.
  void SetUp() override {
    testing::AssetTest::SetUp();
    const Bytes png = PngHeader(16, 16);
    for (const char* path : {"Sprites/coin.png", "Sprites/apple.png", "Sprites/old_star.png", "Sprites/Atlases/Icons.png"})
      WriteAsset(path, std::string(png.begin(), png.end()));
    // Cuts the 16x16 picture into two 8x8 sprites side by side: "coin" starts at x 0 and "gem" at
    // x 8.
    WriteAsset("Sprites/Atlases/Icons.json", R"({"sprites": [
      {"name": "coin", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}},
      {"name": "gem", "rect": {"x": 8, "y": 0, "width": 8, "height": 8}}]})");
    // Here "coin" stands for the apple picture, so an answer named "Sprites/apple" comes from this
    // atlas and "Sprites/Atlases/Icons#coin" from the built-in one.
    WriteAsset("SpriteAtlas.json", R"({"spritesData": [
      {"sprite": "Sprites/old_star", "name": "star"}, {"sprite": "Sprites/apple", "name": "coin"}]})");
    // Shares its name with an atlas sprite, which lets a test show that a sprite hit stops a
    // template request before it gets here.
    WriteAsset("gem.json", R"({"object": {"name": "gem"}})");
    WriteAsset("goldIcon.json", R"({"object": {"name": "resources goldIcon"}})");
    // Must be set before Make, which hands these settings to the manager's constructor.
    settings->Atlases.BuildAtlases = {"Sprites/Atlases/Icons"};

    // The paths inside the bundle are lower case because the bundle link lower-cases a name before
    // it looks for it.
    Publish("icons_android", testing::MakeBundle("icons_android", {{"assets/icons/goldicon.png", PngHeader(4, 4)},
                                                                   {"assets/icons/goldicon.json", Text(R"({"object": {"name": "bundle goldIcon"}})")},
                                                                   {"assets/icons/coin.png", PngHeader(2, 2)}}));
    // The bundle link opens only what is already cached, so publishing alone would leave every
    // mapped request to the later links.
    Cache("icons_android");
  }
  std::unique_ptr<AssetManager> Make() { return std::make_unique<AssetManager>(bus, catalog, cache, settings); }
  template <class T>
  std::shared_ptr<const T> Get(AssetManager& m, const std::string& name, CleanType clean = CleanType::MANUAL,
                               bool close = false) {
    return m.ProvideResourceByName<T>(name, close, clean);
  }
  // Gives 0 for a bundle that is not open; an open one counts at least 1, since its entry is
  // erased when the last use goes.
  int32_t Uses(AssetManager& m, const std::string& bundle) {
    auto& opened = m.BundleLink()->OpenedBundles();
    auto it = opened.find(bundle);
    return it == opened.end() ? 0 : it->second.assetsCount;
  }

  std::shared_ptr<CustomAtlasSettings> settings = std::make_shared<CustomAtlasSettings>();
};

TEST_F(AssetManagerTest, TheChainAnswersInItsOrderBundleAtlasOlderAtlasResources) {
  auto m = Make();
  // Unmapped: the built-in atlas has "coin" before the older atlas and the resources folder.
  EXPECT_EQ(Get<Sprite>(*m, "coin")->name, "Sprites/Atlases/Icons#coin");
  EXPECT_EQ(Get<Sprite>(*m, "star")->name, "Sprites/old_star") << "only the older atlas has it";
  EXPECT_EQ(Get<Sprite>(*m, "apple")->name, "apple") << "only the resources folder has it";
  EXPECT_EQ(Get<Template>(*m, "goldIcon")->Json()["object"]["name"], "resources goldIcon");
  EXPECT_FALSE(Get<Sprite>(*m, "pear"));
  // A template named like an atlas sprite: the atlas link answers none and the resources
  // folder (which has a "gem" template) is not asked.
  EXPECT_FALSE(Get<Template>(*m, "gem"));
  EXPECT_EQ(m->ProvideSpriteFromAtlasByName("coin")->name, "Sprites/apple") << "the older atlas directly";
  EXPECT_EQ(m->ProvideSpriteFromAtlasByName("apple")->name, "apple") << "falls back to the resources folder";

  // Mapped: the bundle answers first, in any letter case.
  Map("coin", "icons_android");
  // The map is read on each request, so entries written after Make still take effect: "coin" came
  // from the built-in atlas above and comes from the bundle now.
  Map("goldicon", "icons_android");
  EXPECT_EQ(Get<Sprite>(*m, "Coin")->name, "Bundles/icons_android/assets/icons/coin.png");
  EXPECT_EQ(Get<Template>(*m, "goldIcon")->Json()["object"]["name"], "bundle goldIcon");
  // The first hit opens the bundle with a count of 1 and the second raises it to 2; a sprite and a
  // template count alike.
  EXPECT_EQ(Uses(*m, "icons_android"), 2);
}

TEST_F(AssetManagerTest, ABundleStaysOpenUntilItsLastUseIsReleased) {
  Map("goldicon", "icons_android");
  Map("coin", "icons_android");
  auto m = Make();
  auto icon = Get<Sprite>(*m, "goldIcon");
  auto coin = Get<Sprite>(*m, "coin");
  ASSERT_TRUE(icon && coin);
  EXPECT_EQ(Uses(*m, "icons_android"), 2);
  // The name is lower-cased and cut at "(clone)", which leaves "goldicon"; its map entry leads to
  // the bundle, whose count drops from 2 to 1.
  EXPECT_TRUE(m->UnloadResource("goldIcon(Clone)")) << "an instance's name names its template";
  EXPECT_EQ(Uses(*m, "icons_android"), 1);
  EXPECT_TRUE(platform::RuntimeImages::Find(icon->name)) << "still open";
  EXPECT_TRUE(m->UnloadResource("coin"));
  EXPECT_EQ(Uses(*m, "icons_android"), 0);
  EXPECT_FALSE(platform::RuntimeImages::Find(icon->name)) << "freed with what was loaded from it";
  // The map entry is still there, but the bundle is no longer open, so the release fails and no
  // later link takes it.
  EXPECT_FALSE(m->UnloadResource("coin")) << "nothing left to release";
  EXPECT_FALSE(m->UnloadResource("pear"));

  // Closed right after: the asset comes out, the bundle is not kept.
  EXPECT_TRUE(Get<Sprite>(*m, "coin", CleanType::ON_EXIT_SCENE, true));
  // With closeBundle set and the bundle not yet open, no entry is stored, so there is no use to
  // count and nothing for a scene exit to release.
  EXPECT_EQ(Uses(*m, "icons_android"), 0);
  EXPECT_TRUE(m->BundleLink()->ToCleanOnExitScene().empty());
}

TEST_F(AssetManagerTest, LeavingASceneReleasesEachOfItsAcquisitionsOnce) {
  Map("goldicon", "icons_android");
  Map("coin", "icons_android");
  auto m = Make();
  Get<Sprite>(*m, "goldicon", CleanType::MANUAL);
  Get<Sprite>(*m, "goldicon", CleanType::ON_EXIT_SCENE);
  Get<Template>(*m, "goldicon", CleanType::ON_EXIT_SCENE);
  // Three acquisitions of one name count as three uses, but only the two made with ON_EXIT_SCENE
  // are put on the exit list, so the next event takes the count from 3 to 1.
  EXPECT_EQ(Uses(*m, "icons_android"), 3);
  bus->Notify(ExitSceneEvent{});
  EXPECT_EQ(Uses(*m, "icons_android"), 1) << "the manual use stays";
  EXPECT_TRUE(m->BundleLink()->ToCleanOnExitScene().empty());
  bus->Notify(ExitSceneEvent{});
  EXPECT_EQ(Uses(*m, "icons_android"), 1) << "a second exit releases nothing again";
  EXPECT_TRUE(m->UnloadResource("goldicon"));
  EXPECT_TRUE(m->BundleLink()->OpenedBundles().empty());
}

TEST_F(AssetManagerTest, ABundleThatCannotAnswerHandsTheRequestOn) {
  // Mapped to a bundle that lacks the asset: it is closed again and the chain goes on.
  Map("apple", "icons_android");
  // Mapped to a bundle without a record, and to one that is not downloaded.
  Map("star", "ghost_android");
  Map("goldicon", "later_android");
  // Has a record but is never passed to Cache, so opening it from the cache yields nothing and the
  // request moves on.
  catalog->records["later_android"] = {"later_android", "file:///nowhere", testing::Hash(9), 0, 0};
  Map("gem", "../user_data");
  auto m = Make();
  platform::testing::LogCapture log;
  EXPECT_EQ(Get<Sprite>(*m, "apple")->name, "apple");
  // The bundle was opened to look for "apple" and unloaded on the miss, so it never became an
  // entry here.
  EXPECT_TRUE(m->BundleLink()->OpenedBundles().empty());
  EXPECT_EQ(Get<Sprite>(*m, "star")->name, "Sprites/old_star");
  EXPECT_TRUE(log.Contains("bundle 'ghost_android' has no record"));
  auto icon = Get<Template>(*m, "goldIcon");
  // The resources file is "goldIcon.json", so passing on the lower-cased key instead of the
  // caller's spelling could miss it.
  ASSERT_TRUE(icon) << "the next link is asked with the name as given";
  EXPECT_EQ(icon->Json()["object"]["name"], "resources goldIcon");
  auto gem = Get<Sprite>(*m, "gem");
  ASSERT_TRUE(gem);
  EXPECT_EQ(gem->name, "Sprites/Atlases/Icons#gem") << "a hostile map entry is ignored";
  EXPECT_TRUE(m->BundleLink()->OpenedBundles().empty());
}

TEST_F(AssetManagerTest, WithoutTheOlderAtlasTheChainSkipsItAndSaysSo) {
  std::filesystem::remove(assets / "SpriteAtlas.json");
  // Drops loaded resources so that a copy of the atlas read earlier cannot stand in for the
  // removed file.
  platform::Resources::ClearCache();
  // Capturing starts before Make because the first message is logged while the manager is being
  // built.
  platform::testing::LogCapture log;
  auto m = Make();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#AssetManager# Atlas is not created!"));
  // Without this the next check would pass on the constructor's message and prove nothing about
  // the direct call.
  log.Clear();
  EXPECT_FALSE(m->ProvideSpriteFromAtlasByName("star"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#AssetManager# Atlas is not created!"));
  // Only the older atlas knew the name "star"; the resources folder has the picture as "old_star".
  EXPECT_FALSE(Get<Sprite>(*m, "star"));
  EXPECT_EQ(Get<Sprite>(*m, "coin")->name, "Sprites/Atlases/Icons#coin");
}

TEST_F(AssetManagerTest, DisposingUnloadsEveryOpenBundleAndStopsListening) {
  Map("goldicon", "icons_android");
  auto m = Make();
  auto icon = Get<Sprite>(*m, "goldicon", CleanType::ON_EXIT_SCENE);
  m->Dispose();
  // The test still holds the sprite object, so its name can be read, but the image behind it went
  // with the bundle despite the outstanding use.
  EXPECT_FALSE(platform::RuntimeImages::Find(icon->name));
  EXPECT_FALSE(m->UnloadResource("goldicon"));
  bus->Notify(ExitSceneEvent{});  // no one listens any more
}

}  // namespace
}  // namespace framework
