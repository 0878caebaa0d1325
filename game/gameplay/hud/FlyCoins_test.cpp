// Coin flights to the scene's "coins" target: batches, credit at each landing (to the
// coins in the menu, to the pending coins in a level), the registry's lookups and the
// mover's flight to its own parent.
#include "game/gameplay/hud/FlyCoins.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/testing/GameTestFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Culture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Checks coin flights end to end by stepping game time and reading the player record at chosen
// moments. WatchCredits listens to the record's changes and turns those announced as "coins flown"
// into a list of amounts, which the tests compare with the expected batches. The waits for
// landings rest on two figures, icons leaving 0.1 s apart and landing 1.1 s after they leave, so
// they must change along with them. The last two tests leave the flier aside and exercise the
// registry's lookups and the mover's inverse flight directly.
class FlyCoinsTest : public testing::GameTest {
 protected:
  // Records the coins each landing credits, in the order they land.
  void WatchCredits() {
    // Both balances are taken as the baseline here, so the first entry holds only the first
    // landing's share. Call this after booting and before the launch.
    _lastCoins = Record().Coins;
    _lastPending = Record().PendingCoins;
    connections.push_back(Shell().RecordService().Subscribe([this](std::string_view reason) {
      if (reason != "coins flown") return;
      // A landing raises one balance and leaves the other, so the sum of both differences serves
      // menu and level alike: 50 + 0 in the menu, 0 + 5 in a level.
      credits.push_back(Record().Coins - _lastCoins + Record().PendingCoins - _lastPending);
      _lastCoins = Record().Coins;
      _lastPending = Record().PendingCoins;
    }));
  }
  std::vector<int> credits;
  // Looked up anew on each call, because loading a scene replaces the flier; a reference kept
  // across a load would dangle.
  FlyCoins& Flier() {
    FlyCoins* flier = FlyCoins::Instance();
    if (!flier) throw std::runtime_error("no FlyCoins in the scene");
    return *flier;
  }

 private:
  int _lastCoins = 0;
  int _lastPending = 0;
};

TEST_F(FlyCoinsTest, CoinsFlyInBatchesAndAreCreditedInTheMenuAsEachLands) {
  struct Case {
    int coins;
    std::vector<int> batches;
  };
  // The amounts sit at the edges of the batch rule. With 101, 50 leaves 51, 25 leaves 26, five
  // icons of 5 leave 1, and a single coin ends it; 5 is below the limit of 6 and so goes as five
  // icons of 1.
  const std::vector<Case> cases = {
      {5, {1, 1, 1, 1, 1}},
      {6, {5, 1}},
      {101, {50, 25, 5, 5, 5, 5, 5, 1}},
      {137, {50, 25, 25, 5, 5, 5, 5, 5, 5, 5, 1, 1}},
      {0, {}},
  };
  BootMenu();
  StepSeconds(3);  // the menu's own arrival is over
  ASSERT_NE(RectTransformRegistry::Instance(), nullptr);
  const platform::ui::Text* counter =
      engine.Find("Menu")->FindChild("Canvas/TopBar/Coins/Amount")->GetComponent<platform::ui::Text>();
  WatchCredits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    platform::testing::LogCapture log;
    credits.clear();
    const int before = Record().Coins;
    bool completed = false;
    // The -1 would also pass the "less than" check below, so the completed flag is what proves
    // that the callback ran.
    int coinsAtCompletion = -1;
    Flier().StartRoutine(Flier().GiveCoins(nullptr, c.coins, [&] {
      completed = true;
      coinsAtCompletion = Record().Coins;
    }));
    EXPECT_EQ(Record().Coins, before) << "nothing is credited before a landing";
    StepSeconds(1.0f);
    EXPECT_EQ(Record().Coins, before) << "the first icon lands 1.1 s after its launch";
    StepSeconds(0.15f);
    if (!c.batches.empty()) {
      EXPECT_EQ(Record().Coins, before + c.batches[0]) << "the first batch has landed";
    }
    StepSeconds(3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(credits, c.batches) << "one credit per landed icon";
    EXPECT_EQ(Record().Coins, before + c.coins) << "every coin credited once";
    if (c.batches.size() > 2) {
      EXPECT_LT(coinsAtCompletion, before + c.coins) << "completion comes before the last landings";
    }
    // The menu's counter is written by the culture's rules, unlike the level's, which the next
    // test compares with a plain integer.
    EXPECT_EQ(counter->GetText(), platform::Culture::Current().FormatInteger(Record().Coins));
    EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 0);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "[FlyCoins]"));
  }
}

TEST_F(FlyCoinsTest, InALevelCoinsFromAnOriginLandAsPendingCoinsOnTheHud) {
  BootMenu();
  PlayToRunning();
  Run()->Player()->SetStopped(true);  // nothing else is eaten meanwhile
  const int pending = Record().PendingCoins;
  const int coins = Record().Coins;
  platform::Transform& origin = engine.Find("HUD")->FindChild("Timer")->GetTransform();
  WatchCredits();
  // Ten icons: the last leaves after 0.9 s and lands at about 2 s, well within the three seconds
  // stepped.
  Flier().StartRoutine(Flier().GiveCoins(&origin, 30));
  StepSeconds(3);
  EXPECT_EQ(credits, (std::vector<int>{5, 5, 5, 5, 5, 1, 1, 1, 1, 1})) << "five left go one by one";
  EXPECT_EQ(Record().PendingCoins, pending + 30);
  EXPECT_EQ(Record().Coins, coins);
  // The HUD's own coin target and the registry's "coins" entry must be the same transform, or
  // coins sent by the two routes would fly to different places.
  EXPECT_EQ(GameplaySystem::Instance()->Hud()->TargetForCoins(),
            RectTransformRegistry::Instance()->GetRectTransform("coins"));
  auto* ui = dynamic_cast<GameplayUI*>(Run()->Hud());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->CoinsCounterText(), std::to_string(pending + 30));
}

// The mover drops its icons when the scene goes; the flier credits what they carried,
// where they would have landed, and launches nothing more.
TEST_F(FlyCoinsTest, IconsInTheAirWhenTheSceneGoesAreCreditedThereOnce) {
  for (const bool inLevel : {false, true}) {
    SCOPED_TRACE(inLevel ? "level" : "menu");
    BootMenu();
    StepSeconds(3);
    if (inLevel) {
      PlayToRunning();
      Run()->Player()->SetStopped(true);
    }
    const int coins = Record().Coins;
    const int pending = Record().PendingCoins;
    std::vector<int> launched;
    // Run on the shell, which outlives the scene, as a caller of another scene would.
    Shell().StartRoutine(Flier().GiveCoins(nullptr, 137, {}, [&](int batch) { launched.push_back(batch); }));
    // Launches fall at 0, 0.1, 0.2 and 0.3 s, giving 50 + 25 + 25 + 5 = 105 coins in the air, and
    // the first landing is still far off.
    StepSeconds(0.35f);
    EXPECT_EQ(launched, (std::vector<int>{50, 25, 25, 5}));
    EXPECT_EQ(Flier().CoinsInFlight(), 105);
    EXPECT_EQ(Record().Coins, coins) << "nothing has landed yet";
    // No time is stepped between this load and the checks, so the credit has to happen during the
    // load itself. The level's coins must still go to the pending balance although the menu is
    // what comes next.
    engine.LoadScene("Snake - Menu");
    EXPECT_EQ(Record().Coins, coins + (inLevel ? 0 : 105));
    EXPECT_EQ(Record().PendingCoins, pending + (inLevel ? 105 : 0));
    Record().PendingCoins = 0;  // not this test's arrival
    StepSeconds(3);
    EXPECT_EQ(launched.size(), 4u) << "nothing leaves once the flier is gone";
    EXPECT_EQ(Record().Coins, coins + (inLevel ? 0 : 105));
  }
}

TEST_F(FlyCoinsTest, WithoutItsTargetTheCoinsStillFlyAndAreCredited) {
  BootMenu();
  StepSeconds(3);
  RectTransformRegistry& registry = *RectTransformRegistry::Instance();
  const int before = Record().Coins;
  {
    platform::testing::LogCapture log;
    // A registry without the entry is tried first and a missing registry second; the reference is
    // not usable once the object is destroyed below.
    registry._rects.clear();
    Flier().StartRoutine(Flier().GiveCoins(nullptr, 7));
    StepSeconds(2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "[FlyCoins] Target RectTransform with id 'coins' was not found in the registry."));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[UIElementMover] Animate called with null target."));
  }
  {
    platform::testing::LogCapture log;
    engine.DestroyNow(registry);
    Flier().StartRoutine(Flier().GiveCoins(nullptr, 3));
    StepSeconds(2);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error,
                     "[FlyCoins] RectTransformRegistry.Instance is null. Coin animation target cannot be resolved."));
  }
  // 7 coins from the emptied registry's round and 3 from the round without a registry.
  EXPECT_EQ(Record().Coins, before + 10);
  EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 0) << "a flight without a target ends like any other";
}

TEST_F(FlyCoinsTest, TheRegistryAnswersTheFirstEntryOfAnExactId) {
  platform::SceneObject& root = Make("Registry");
  auto& a = Make("A", &root).AddComponent<platform::ui::RectTransform>();
  auto& b = Make("B", &root).AddComponent<platform::ui::RectTransform>();
  auto& registry = root.AddComponent<RectTransformRegistry>();
  // The second "coins" entry points at another rect, so the lookup shows whether the first or the
  // last duplicate wins.
  registry._rects = {{"coins", &a}, {"coins", &b}, {"lives", &b}};
  EXPECT_EQ(registry.GetRectTransform("coins"), &a);
  EXPECT_EQ(registry.GetRectTransform("lives"), &b);
  EXPECT_EQ(registry.GetRectTransform("Coins"), nullptr);
  EXPECT_EQ(registry.GetRectTransform("default_shop"), nullptr);
  EXPECT_EQ(RectTransformRegistry::Instance(), &registry);
}

TEST_F(FlyCoinsTest, AnInverseFlightEndsOnTheMoversParentAlongItsMoveCurve) {
  engine.LoadScene("Snake - LevelRunner");
  Step();
  UIElementMover& mover = *UIElementMover::Instance();
  // A straight curve makes the halfway check exact. The icon grows in for 0.3 s and moves for 0.8
  // s, so 0.7 s after the launch it has covered half the way, and by 1.15 s it has landed.
  mover.moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  platform::SceneObject& origin = *engine.Find("HUD")->FindChild("Timer");
  bool landed = false;
  mover.SpawnSpriteInverse("coin", &origin.GetTransform(), [&] { landed = true; });
  platform::ui::RectTransform* icon = nullptr;
  platform::Transform& layer = mover.spawnParent->GetTransform();
  // Idle pooled icons are children of the same layer but inactive, so the active one is the icon
  // in flight.
  for (int i = 0; i < layer.ChildCount(); ++i)
    if (layer.GetChild(i)->Owner().ActiveSelf()) icon = static_cast<platform::ui::RectTransform*>(layer.GetChild(i));
  ASSERT_NE(icon, nullptr);
  StepSeconds(0.3f);
  const platform::Vec2 start = icon->AnchoredPosition();
  StepSeconds(0.4f);
  const platform::Vec2 half = icon->AnchoredPosition();
  EXPECT_NEAR(half.x, start.x * 0.5f, 3) << "a linear curve is halfway at half the move";
  EXPECT_NEAR(half.y, start.y * 0.5f, 3);
  StepSeconds(0.45f);
  EXPECT_TRUE(landed);
  EXPECT_NEAR(icon->AnchoredPosition().x, 0, 1e-3) << "the parent's own place";
  EXPECT_NEAR(icon->AnchoredPosition().y, 0, 1e-3);
}

}  // namespace
}  // namespace game
