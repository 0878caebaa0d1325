// The curtain's timelines in both modes, in the current theme's look.
#include "game/gameplay/services/LoadingScreen.h"

#include <gtest/gtest.h>

#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Puts the game, theme and curtain systems on one object, without content for the curtain, so the
// tests run on the parts that BuildParts makes.
class CurtainTest : public platform::testing::EngineTest {
 protected:
  static constexpr float FIXED = 0.02f;  // frames as long as the fruit waves

  void SetUp() override {
    // Preferences held in memory are set before GameSystem exists, so a test neither reads nor
    // leaves stored settings.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::RegisterRenderComponents();
    RegisterThemeComponents();
    platform::SceneObject& shell = Make("Shell");
    shell.AddComponent<GameSystem>();
    themes = &shell.AddComponent<ThemeSystem>();
    curtain = &shell.AddComponent<LoadingScreen>();
    Step();
  }
  // Seconds of frames of FIXED until `done`; the time it took, or -1.
  float SecondsUntil(const std::function<bool()>& done, float limit) {
    // The condition is checked before the first step, so one that already holds gives 0.
    for (float t = 0; t <= limit; t += FIXED) {
      if (done()) return t;
      Step(1, FIXED);
    }
    return -1;
  }
  platform::SpriteRenderer& Tile() {
    // Finds the tile by the name BuildParts gives it; a rename there breaks this unguarded lookup.
    return *curtain->Curtain()->GetTransform().Find("BackgroundTile")->Owner().GetComponent<platform::SpriteRenderer>();
  }

  ThemeSystem* themes = nullptr;
  LoadingScreen* curtain = nullptr;
};

TEST_F(CurtainTest, TheSimpleModeCallsBackAtOnceFadesInAndHidesAfterItsFade) {
  // Level 5 selects the Desert theme, and has to be set before Show, which reads the current
  // theme.
  GameSystem::Instance()->RecordService().RecordForTests().CurrentLevel = 5;
  bool called = false;
  curtain->Show([&] { called = true; }, true);
  EXPECT_TRUE(called);
  EXPECT_TRUE(curtain->IsShown());
  // The theme's look: Desert's tile and colours.
  EXPECT_EQ(Tile().sprite, "desert_curtain_tile");
  const platform::Color tint = themes->GetCurrentTheme()->_loadingScreenForegroundColor;
  EXPECT_FLOAT_EQ(Tile().color.r, tint.r);
  // The 0.5 s fade is 25 frames of 0.02 s. One frame of slack covers the step that sets the final
  // value, and the small extra covers float summing.
  EXPECT_NEAR(SecondsUntil([&] { return curtain->Opacity() >= 1; }, 1), 0.5f, FIXED + 1e-4f);
  EXPECT_EQ(curtain->SpawnedFruitCount(), 0u);

  curtain->Hide();
  const float off = SecondsUntil([&] { return !curtain->IsShown(); }, 2);
  EXPECT_NEAR(off, curtain->fadeDuration, FIXED + 1e-4f);
  EXPECT_FLOAT_EQ(curtain->Opacity(), 0);
}

TEST_F(CurtainTest, TheFruitModePoursTheThemesFruitAndLetsItFallOutWhenLifted) {
  int calls = 0;
  curtain->Show([&] { ++calls; }, false);
  EXPECT_EQ(calls, 0);
  const float full = SecondsUntil([&] { return calls > 0; }, 4);
  EXPECT_NEAR(full, 25 * 0.02f + 2, 0.05f);
  EXPECT_EQ(curtain->SpawnedFruitCount(), 125u);
  EXPECT_EQ(calls, 1);
  // The walls hold the fruit on the screen.
  const float top = curtain->HighestFruit();
  auto* bottom = curtain->_bottomCollider.Get();
  ASSERT_NE(bottom, nullptr);
  EXPECT_TRUE(bottom->Enabled());
  EXPECT_GT(top, bottom->Bounds().Max().y);

  curtain->Hide();
  // No frame has passed since Hide: its routine runs up to the first wait within the call.
  EXPECT_FALSE(bottom->Enabled());
  // Stops just before the 3 s mark at which the fruit is destroyed, so all 125 are still counted.
  Step(static_cast<int>(2.9f / FIXED), FIXED);
  EXPECT_EQ(curtain->SpawnedFruitCount(), 125u);
  EXPECT_LT(curtain->HighestFruit(), top);  // falling out
  const float off = SecondsUntil([&] { return !curtain->IsShown(); }, 6);
  // The 2.9 s already stepped plus the rest make up the 3 s fall and the 2 s wait after it.
  EXPECT_NEAR(off + 2.9f, 5, 0.05f);
  EXPECT_EQ(curtain->SpawnedFruitCount(), 0u);
}

TEST_F(CurtainTest, AnEmptyFruitSetPoursNothingButStillCallsBack) {
  // A copy, so that emptying the fruit set leaves the loaded theme as it was.
  auto theme = std::make_shared<ThemeAsset>(*themes->GetLevelTheme(1));
  theme->_loadingScreenFruitSet.asset = std::make_shared<FruitSet>();
  auto db = std::make_shared<ThemeDatabase>();
  db->_themes.push_back({"", theme});
  themes->_themeDatabase.asset = db;
  bool called = false;
  curtain->Show([&] { called = true; }, false);
  EXPECT_NEAR(SecondsUntil([&] { return called; }, 4), 2.5f, 0.05f);
  EXPECT_EQ(curtain->SpawnedFruitCount(), 0u);
}

TEST_F(CurtainTest, AShowDuringTheHideKeepsTheCurtainUp) {
  curtain->Show(nullptr, true);
  Step(static_cast<int>(1 / FIXED), FIXED);
  curtain->Hide();
  // Ten frames are 0.2 s of the 0.5 s fade, which leaves the opacity near 0.6 when the second Show
  // arrives.
  Step(10, FIXED);
  EXPECT_LT(curtain->Opacity(), 1);
  curtain->Show(nullptr, true);
  // Two seconds go well past the moment when the first hide would have switched the curtain off,
  // so a hide routine that survived would show up here.
  Step(static_cast<int>(2 / FIXED), FIXED);
  EXPECT_TRUE(curtain->IsShown());
  EXPECT_FLOAT_EQ(curtain->Opacity(), 1);
  // Hiding a hidden curtain does nothing.
  curtain->Hide();
  Step(static_cast<int>(1 / FIXED), FIXED);
  curtain->Hide();
  EXPECT_FALSE(curtain->IsShown());
}

}  // namespace
}  // namespace game
