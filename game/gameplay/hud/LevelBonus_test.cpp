// The level bonus bar: hidden in play, and at its one game level handing out the boosters
// of its steps as the share of eaten collectables reaches them.
#include "game/gameplay/hud/LevelBonus.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BoosterControllers.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

// Builds a bar, a fill and a template icon under the HUD of a running game and wires them into a
// LevelBonus by hand. The tests then drive InitializeLevel and Collect directly.
class LevelBonusTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    PlayToRunning();
    Run()->Player()->SetStopped(true);
    platform::SceneObject& bar = Make("Bar", engine.Find("HUD"));
    bar.AddComponent<platform::ui::RectTransform>().SetSizeDelta({400, 40});
    platform::SceneObject& fill = Make("Fill", &bar);
    // The fill starts with its right anchor at 0, an empty bar, and OnFrame moves that anchor.
    fill.AddComponent<platform::ui::RectTransform>().SetAnchors({0, 0}, {0, 1});
    platform::SceneObject& icon = Make("Icon", &bar);
    icon.AddComponent<platform::ui::RectTransform>().SetSizeDelta({40, 40});
    // The template itself stays hidden; InitializeLevel switches on only the copies it makes.
    icon.SetActive(false);
    bonus = &bar.AddComponent<LevelBonus>();
    bonus->_levelBonusVisualObject = &bar;
    bonus->_imageToClone = &icon.GetTransform();
    bonus->_levelBonusProgressBar = fill.GetComponent<platform::ui::RectTransform>();
    bonus->_avaiableBoosterAssets = {
        {"Boosters/Hourglass", platform::Resources::Load<BoosterAsset>("Boosters/Hourglass")}};
  }
  // Writes into the running level's model, which LevelBonus reads through the current run. Call it
  // before InitializeLevel, which copies the steps; the total is read again at each Collect.
  void SetLevel(int total, std::vector<float> steps) {
    auto* level = const_cast<LevelModel*>(Run()->GetLevelModel());
    level->_totalCollectables = total;
    level->_bonus.clear();
    for (float p : steps) level->_bonus.push_back({p, IGB_Boosters::HOURGLASS});
  }
  LevelBonus* bonus = nullptr;
};

// With a total of 8 the shares run 0.125, 0.25, 0.375, 0.5, so the steps at 0.25 and 0.5 fall on
// the second and fourth collect: reaching a step exactly is enough. With a total of 4, the first
// share of 0.25 already passes both steps, yet the second waits for the next collect.
TEST_F(LevelBonusTest, StepsAreGivenInOrderAsTheShareReachesThemOnePerCollect) {
  Record().CurrentLevel = LevelBonus::MIN_LEVEL;
  struct Case {
    int total;
    std::vector<float> steps;
    std::vector<int> givenAfterCollect;  // steps given after each collect
  };
  const std::vector<Case> cases = {
      {8, {0.25f, 0.5f}, {0, 1, 1, 2}},
      {4, {0.1f, 0.2f}, {1, 2}},
      {0, {0.5f, 0.9f}, {1, 2, 2}},  // no total: full, one step per collect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    SetLevel(c.total, c.steps);
    bonus->InitializeLevel();
    EXPECT_EQ(bonus->CurrentBonus(), 0);
    for (size_t i = 0; i < c.givenAfterCollect.size(); ++i) {
      const float before = TimeCounter::Instance()->CurrentTime;
      bonus->Collect(1);
      EXPECT_EQ(bonus->CurrentBonus(), c.givenAfterCollect[i]) << "collect " << i + 1;
      // Compares with the count after the previous collect, or 0 for the first, to tell whether
      // this collect paid a step.
      const bool given = c.givenAfterCollect[i] > (i == 0 ? 0 : c.givenAfterCollect[i - 1]);
      StepSeconds(1.2f);  // the icon has landed
      if (given) {
        EXPECT_GT(TimeCounter::Instance()->CurrentTime, before) << "the hourglass is used as its icon lands";
      }
    }
    if (c.total == 0) {
      EXPECT_FLOAT_EQ(bonus->CurrentPercentCompleted(), 1);
    }
  }
  // The last case left the share at 1, and a second is ample for the eased fill to come within the
  // tolerance.
  StepSeconds(1);
  EXPECT_NEAR(bonus->_levelBonusProgressBar->AnchorMax().x, bonus->CurrentPercentCompleted(), 1e-3)
      << "the fill follows";
}

// The record keeps the level the game booted with. One of 4 is a share of 0.25, past the step at
// 0.1, so only the inactive state holds the booster back.
TEST_F(LevelBonusTest, AtAnyOtherLevelTheBarIsHiddenAndCountsOnly) {
  SetLevel(4, {0.1f});
  bonus->InitializeLevel();
  EXPECT_FALSE(bonus->_levelBonusVisualObject->ActiveSelf());
  bonus->Collect(1);
  EXPECT_FLOAT_EQ(bonus->CurrentPercentCompleted(), 0.25f);
  EXPECT_EQ(bonus->CurrentBonus(), 0);
}

}  // namespace
}  // namespace game
