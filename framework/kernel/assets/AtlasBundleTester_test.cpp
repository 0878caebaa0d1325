/*
 * Runs the tester component against a real AssetManager, with one bundle that the fixture
 * publishes, caches and maps to an asset name. The component's provider and bus are assigned by
 * hand in place of injection. The test steps engine time to create instances and injects key
 * presses, then reads the bundle's use count to see what each release did.
 */
#include "framework/kernel/assets/AtlasBundleTester.h"

#include "framework/kernel/assets/AssetManager.h"
#include "framework/kernel/assets/AssetTestSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

class AtlasBundleTesterTest : public testing::AssetTestOn<platform::testing::EngineTest> {
 protected:
  void SetUp() override {
    testing::AssetTestOn<platform::testing::EngineTest>::SetUp();
    Publish("icons_android", testing::MakeBundle("icons_android", {{"assets/icons/goldicon.json",
                                                                    testing::Text(R"({"object": {"name": "goldIcon"}})")}}));
    Cache("icons_android");
    Map("goldicon", "icons_android");
    manager = std::make_shared<AssetManager>(bus, catalog, cache, nullptr);
    holder = &Make("Holder");
    tester = &Make("Tester").AddComponent<AtlasBundleTester>();
    tester->assetProvider = manager;
    tester->bus = bus;
    tester->parent = platform::Ref<platform::SceneObject>(holder);
    tester->asset = AtlasBundleTester::AssetName::goldIcon;
  }
  // A bundle that is not open counts as 0, so one that was fully released and one that was never
  // opened look the same.
  int32_t Uses() const {
    auto& opened = manager->BundleLink()->OpenedBundles();
    auto it = opened.find("icons_android");
    return it == opened.end() ? 0 : it->second.assetsCount;
  }
  // Down and up are both injected before the single step, so the press has to register within that
  // one frame.
  void Press(platform::Key key) {
    auto& input = platform::InputSystem::Of(engine);
    input.InjectKey(key, true);
    input.InjectKey(key, false);
    Step();
  }

  platform::testing::LogCapture log;  // the chain says it has no older atlas
  std::shared_ptr<AssetManager> manager;
  platform::SceneObject* holder = nullptr;
  AtlasBundleTester* tester = nullptr;
};

TEST_F(AtlasBundleTesterTest, MakesAnInstanceEveryFewSecondsAndReleasesByKey) {
  // 4.9 s stays under the default maxTime of 5; 0.2 s more brings the total to about 5.1, past the
  // strict comparison.
  StepSeconds(4.9f);
  EXPECT_TRUE(tester->gos.empty());
  StepSeconds(0.2f);
  ASSERT_EQ(tester->gos.size(), 1u) << "one about every 5 s";
  EXPECT_EQ(tester->gos[0]->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_EQ(tester->gos[0]->Name(), "goldIcon");
  StepSeconds(5.0f);
  ASSERT_EQ(tester->gos.size(), 2u);
  EXPECT_EQ(Uses(), 2) << "each instance holds its bundle until the scene is left";

  // Taken before the key press, which removes the list entry that refers to it.
  platform::SceneObject* newest = tester->gos.back().Get();
  Press(platform::Key::Digit2);
  EXPECT_EQ(tester->gos.size(), 1u);
  EXPECT_EQ(Uses(), 1) << "the newest instance's asset released";
  EXPECT_TRUE(platform::Ref<platform::SceneObject>(newest).Get()) << "the instance stays in the scene";

  Press(platform::Key::Digit1);
  EXPECT_TRUE(manager->BundleLink()->OpenedBundles().empty()) << "leaving the scene released the rest";
}

}  // namespace
}  // namespace framework
