// The HUD's booster buttons as content and the banner of the booster a level unlocks.
#include "game/gameplay/hud/BoosterBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/ui/TextLocalize.h"
#include "framework/services/telemetry/BiGameEventModel.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Drives the real HUD through a booted game. The helpers look objects up by name and path under
// "HUD", so renaming one in the content breaks these tests. Hud and Banner dereference what they
// find, so call them only once a level has brought up its HUD.
class BoosterBannerTest : public testing::GameTest {
 protected:
  // The record is changed after the menu has booted and before play starts, so the run that
  // follows is for the requested level.
  void PlayLevel(int level) {
    BootMenu();
    Record().CurrentLevel = level;
    PlayToRunning();
  }
  // The screen settings are static and outlive the fixture, so a size set by one test would
  // otherwise carry over into the next.
  void TearDown() override { platform::Screen::ResetToDefaults(); }
  // A press and release over the object's centre through the input system.
  void Tap(const std::string& path) {
    platform::SceneObject* o = engine.Find("HUD")->FindChild(path);
    // A failed assertion leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(o, nullptr) << path;
    platform::Vec3 corners[4];
    static_cast<platform::ui::RectTransform&>(o->GetTransform()).GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so half their sum is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    const platform::Vec2 at =
        platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    platform::InputSystem& input = platform::InputSystem::Of(engine);
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    // The step between the two phases puts press and release in separate frames.
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
  }
  GameplayUI& Hud() { return *dynamic_cast<GameplayUI*>(Run()->Hud()); }
  platform::SceneObject& Banner() { return *engine.Find("HUD")->FindChild("BoosterBanner"); }
};

TEST_F(BoosterBannerTest, TheHudOffersItsBoosterButtonsInOrder) {
  PlayLevel(1);
  std::vector<IGB_Boosters> kinds;
  // The kinds are collected in the HUD's own order, and the vector comparison fails on a swapped,
  // missing or extra booster.
  for (const BoosterAsset* booster : Hud().GetBottomBoosters()) kinds.push_back(booster->Type);
  EXPECT_EQ(kinds,
            (std::vector<IGB_Boosters>{IGB_Boosters::MAGNET, IGB_Boosters::SPEED_BOOST, IGB_Boosters::FREEZE_TIME}));
  // Level 1: all three are still locked, each with its level.
  auto* magnet = engine.Find("HUD")->FindChild("Boosters/Slot1/Magnet")->GetComponent<SingleBoosterWidget>();
  ASSERT_NE(magnet, nullptr);
  EXPECT_TRUE(magnet->IsLocked());
  EXPECT_EQ(engine.Find("HUD")
                ->FindChild("Boosters/Slot1/Magnet/Locked/Level")
                ->GetComponent<platform::ui::Text>()
                ->GetText(),
            "Lvl. 2");
}

TEST_F(BoosterBannerTest, ALevelsStartIntroducesTheBoosterItUnlocks) {
  struct Case {
    int level;
    std::string key;  // empty: no banner
  };
  // Levels 2 and 3 each expect their own key, and level 1 is the case without a banner. The menu
  // is booted again for each, so no case depends on where the previous one stopped.
  for (const Case& c : std::vector<Case>{{2, "TUTO_MAGNET"}, {3, "TUTO_SPEED_BOOST"}, {1, ""}}) {
    SCOPED_TRACE(c.level);
    BootMenu();
    Record().CurrentLevel = c.level;
    Shell().PlayNextLevel();
    // Looks the HUD up again on each call, because it may not exist yet while the level is
    // loading. A missing HUD or banner counts as not shown.
    auto shown = [&] {
      platform::SceneObject* hud = engine.Find("HUD");
      platform::SceneObject* banner = hud ? hud->FindChild("BoosterBanner") : nullptr;
      return banner && banner->ActiveSelf();
    };
    // The wait ends on whichever comes first, the banner or the running level, and the second
    // check tells which it was. Without it, a level that started with no banner would pass as
    // success.
    const bool bannerFirst = RunUntil([&] { return shown() || LevelRunning(); }) && shown();
    if (c.key.empty()) {
      EXPECT_FALSE(bannerFirst);
      continue;
    }
    ASSERT_TRUE(bannerFirst);
    EXPECT_EQ(Run()->State(), GameplaySystem::LevelState::StartSequence) << "the start waits for the banner";
    const auto* text = Banner().FindChild("Text")->GetComponent<framework::Game::UI::TextLocalize>();
    EXPECT_EQ(text->key, c.key);
    const std::string& label = Banner().FindChild("Text")->GetComponent<platform::ui::Text>()->GetText();
    EXPECT_FALSE(label.empty());
    EXPECT_NE(label, c.key) << "a text of the tables, not its key";
    // Stays short of the banner's default delay of 3 seconds, leaving about half a second before
    // it closes.
    StepSeconds(2.5f);
    EXPECT_TRUE(Banner().ActiveSelf()) << "shown for its delay";
    // Once the level runs the banner must already be hidden, which shows that the start resumed
    // after the close and not merely after the opening.
    ASSERT_TRUE(RunUntil([&] { return LevelRunning(); }));
    EXPECT_FALSE(Banner().ActiveSelf());
  }
}

TEST_F(BoosterBannerTest, TapsOnTheHudsButtonsSpendTheBoostersAndCountInTheLevelsEnd) {
  platform::Screen::Set(1080, 1920, 160);
  PlayLevel(6);
  StepSeconds(1);
  // The stock is read before the taps and the checks are relative to it, so the test does not
  // depend on how many boosters a new record grants.
  const int magnets = Record().BoostersInventory.at(IGB_Boosters::MAGNET);
  const int speeds = Record().BoostersInventory.at(IGB_Boosters::SPEED_BOOST);
  Tap("Boosters/Slot1/Magnet");
  Tap("Boosters/Slot1/Magnet");  // the magnet is still working: refused
  Tap("Boosters/Slot2/Speed");
  Tap("Boosters/Slot2/Speed");  // no status: a second boost is spent too
  Tap("Boosters/Slot3/FreezeTime");
  EXPECT_EQ(Record().BoostersInventory.at(IGB_Boosters::MAGNET), magnets - 1);
  // Both speed taps count: a stock of 5 falls to 3, and the button's label must then read "x3".
  EXPECT_EQ(Record().BoostersInventory.at(IGB_Boosters::SPEED_BOOST), speeds - 2);
  EXPECT_TRUE(engine.Find("HUD")->FindChild("Boosters/Slot1/Magnet/Unlocked/Using")->ActiveSelf());
  EXPECT_EQ(engine.Find("HUD")
                ->FindChild("Boosters/Slot2/Speed/Unlocked/Amount")
                ->GetComponent<platform::ui::Text>()
                ->GetText(),
            "x" + std::to_string(speeds - 2));

  framework::BiGameEventModel e;
  LevelStatistics::Instance().FillEndGameEvent(e);
  // Stops the test before entry 1 is read if the event has a different number of parameters.
  ASSERT_EQ(e.event_params.size(), 3u);
  // The counts are of boosters spent, not of taps: two taps on the magnet give 1, two on the speed
  // boost give 2. The raw strings include the backslashes because the quotes are escaped inside
  // the parameter's text.
  EXPECT_NE(e.event_params[1].find(R"(\"MAGNET\":1)"), std::string::npos) << e.event_params[1];
  EXPECT_NE(e.event_params[1].find(R"(\"SPEED_BOOST\":2)"), std::string::npos) << e.event_params[1];
  EXPECT_NE(e.event_params[1].find(R"(\"FREEZE_TIME\":1)"), std::string::npos) << e.event_params[1];
}

}  // namespace
}  // namespace game
