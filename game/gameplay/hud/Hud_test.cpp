// The level scene's HUD as content: its texts counting during a played level, its
// titles and words, and its layout on the screens of phones and tablets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/kernel/ui/TextLocalize.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/LoseMenu.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/Screen.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;

class HudTest : public testing::GameTest {
 protected:
  void TearDown() override { platform::Screen::ResetToDefaults(); }
  void PlayLevel1() {
    BootMenu();
    PlayToRunning();
  }
  platform::SceneObject& Object(const std::string& path) {
    // The HUD's inactive objects too: found from the HUD down.
    platform::SceneObject* hud = engine.Find("HUD");
    platform::SceneObject* o = !hud ? nullptr : path == "HUD" ? hud : hud->FindChild(path.substr(4));
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  const std::string& TextAt(const std::string& path) {
    return Object(path).GetComponent<platform::ui::Text>()->GetText();
  }
  // The rect of an object on the screen, in pixels.
  platform::Rect ScreenRect(const std::string& path) {
    auto* rect = dynamic_cast<platform::ui::RectTransform*>(&Object(path).GetTransform());
    if (!rect) throw std::runtime_error(path + " is not a rect");
    platform::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const platform::Vec2 a = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const platform::Vec2 b = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

TEST_F(HudTest, CoinsTimerAndTitlesCountDuringPlay) {
  platform::Screen::Set(1080, 1920, 160);
  PlayLevel1();
  GameplayUI* ui = Run()->UI();
  const std::string coins = "HUD/Coins/Amount", timer = "HUD/Timer/Label";
  EXPECT_EQ(TextAt(coins), "0");
  EXPECT_EQ(TextAt(timer), "03:00");

  // A coin flies to the counter and counts when it lands.
  const int element = VondleGameConstants::ELEMENT_COIN;
  ASSERT_EQ(Run()->IsTargetElement(element), ui->TargetForCoins());
  Run()->StartElementCollecting(element);
  UIElementMover::Instance()->SpawnImage("coin", Run()->IsTargetElement(element), [element] {
    if (GameplaySystem* run = GameplaySystem::Instance()) run->ElementArrived(element);
  });
  EXPECT_EQ(TextAt(coins), "0");
  StepSeconds(1.2f);
  EXPECT_EQ(TextAt(coins), std::to_string(Record().PendingCoins));
  EXPECT_GT(Record().PendingCoins, 0);

  StepSeconds(1);
  EXPECT_EQ(TextAt(timer), "02:57");
  EXPECT_TRUE(Object("HUD/Timer").ActiveInHierarchy());

  // The start title goes away by its own animation; growth's title comes when asked.
  EXPECT_FALSE(Object("HUD/StartTitle").ActiveSelf());
  ui->ShowGrowUp();
  EXPECT_TRUE(Object("HUD/GrowUpTitle").ActiveInHierarchy());
  StepSeconds(2);
  EXPECT_FALSE(Object("HUD/GrowUpTitle").ActiveSelf());

  // The last seconds turn the timer red and bring the hurry-up title.
  TimeCounter::Instance()->CurrentTime = 10.3f;
  StepSeconds(0.5f);
  EXPECT_EQ(TextAt(timer), "00:09");
  EXPECT_TRUE(Object("HUD/Timer/HurryUp").ActiveInHierarchy());
  EXPECT_EQ(Object(timer).GetComponent<platform::ui::Text>()->color, platform::Color(1, 0, 0, 1));

  // At the end the HUD fades out and the lose panel comes up above it.
  TimeCounter::Instance()->CurrentTime = 0.1f;
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  StepSeconds(0.6f);
  EXPECT_NEAR(ui->HudAlpha(), 0, 1e-4);
  EXPECT_TRUE(Object("HUD/LoseMenu").ActiveInHierarchy());
  EXPECT_EQ(TextAt("HUD/LoseMenu/Window/Level/Number"), "1");
  EXPECT_EQ(platform::ui::CanvasGroup::Of(Object("HUD/LoseMenu/Window")).alpha, 1.0f);
}

TEST_F(HudTest, PurchaseButtonsWaitForAPurchaseAndItsRewards) {
  PlayLevel1();
  GameplayUI* ui = Run()->UI();
  framework::InAppStaticModel pack;
  pack.id = "coins_pack";
  pack.resource1 = std::string(PurchasesRewardsService::COINS_REWARD);
  pack.amount1 = 500;
  ui->OnPurchaseInAppStart(pack);
  EXPECT_TRUE(GameplayUI::IgnoreButtonCallbaks);
  ui->OnPurchaseInAppCancel(nullptr, &pack);
  EXPECT_FALSE(GameplayUI::IgnoreButtonCallbaks);

  engine.CreateObject("Rewards").AddComponent<PurchasesRewardsService>();
  ASSERT_NE(PurchasesRewardsService::Instance(), nullptr);
  const int coins = Record().Coins;
  ui->OnPurchaseInAppStart(pack);
  ui->OnPurchaseInAppSuccess(nullptr, &pack);
  EXPECT_TRUE(GameplayUI::IgnoreButtonCallbaks) << "buttons stay off while the rewards fly";
  ASSERT_TRUE(RunUntil([&] { return !GameplayUI::IgnoreButtonCallbaks; }, 5));
  StepSeconds(2);  // the last icons land
  EXPECT_EQ(Record().Coins, coins + 500);
  EXPECT_EQ(TextAt("HUD/Coins/Amount"), std::to_string(coins + 500));
}

TEST_F(HudTest, FlyingIconsArePooledLandOnTheTargetAndAllocateNothingInFlight) {
  platform::Screen::Set(1080, 1920, 160);
  engine.LoadScene("Snake - LevelRunner");
  Step();
  UIElementMover* mover = UIElementMover::Instance();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->PooledIcons(), 10u);
  platform::Transform& target = Object("HUD/Coins/Icon").GetTransform();
  platform::Transform& origin = Object("HUD/Timer").GetTransform();
  const platform::Rect targetRect = ScreenRect("HUD/Coins/Icon");
  const platform::Vec2 aim = targetRect.Center();

  // Eleven at once: the eleventh icon is made, and all eleven come back.
  int landed = 0;
  for (int i = 0; i < 11; ++i) mover->SpawnImage("coin", &target, [&] { ++landed; });
  EXPECT_EQ(mover->PendingElements(), 11);
  EXPECT_EQ(mover->PooledIcons(), 0u);
  StepSeconds(0.4f);  // grown in, moving
  {
    platform::testing::AllocationCounter allocations;
    Step(20);
    EXPECT_EQ(allocations.Count(), 0u) << "icons in flight";
  }
  StepSeconds(1.2f);
  EXPECT_EQ(landed, 11);
  EXPECT_EQ(mover->PendingElements(), 0);
  EXPECT_EQ(mover->PooledIcons(), 11u);

  // From an origin to the target, which moves after the icon has grown in: the icon
  // lands where the target was.
  platform::SceneObject* icon = nullptr;
  mover->SpawnSprite("coin", &origin, &target, [&] {
    platform::Transform& layer = Object("HUD/FlyingIcons").GetTransform();
    for (int i = 0; i < layer.ChildCount(); ++i)
      if (layer.GetChild(i)->Owner().ActiveSelf()) icon = &layer.GetChild(i)->Owner();
  });
  StepSeconds(0.4f);
  auto& targetRt = static_cast<platform::ui::RectTransform&>(target);
  targetRt.SetAnchoredPosition(targetRt.AnchoredPosition() + platform::Vec2(200, -300));
  StepSeconds(0.8f);
  ASSERT_NE(icon, nullptr);
  platform::Vec3 corners[4];
  static_cast<platform::ui::RectTransform&>(icon->GetTransform()).GetWorldCorners(corners);
  const platform::Vec2 at = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
  EXPECT_NEAR(at.x, aim.x, 1);
  EXPECT_NEAR(at.y, aim.y, 1);
}

// The HUD's, the end panels' and the menu's words are keys of the localisation tables,
// not English written into the scenes.
TEST_F(HudTest, TheWordsOfTheHudThePanelsAndTheMenuComeFromTheLocalisationTables) {
  const platform::Localization& texts = platform::Localization::Shared();
  for (const char* scene : {"Snake - LevelRunner", "Snake - Menu"}) {
    engine.LoadScene(scene);
    Step();
    const auto labels = engine.FindObjectsOfType<framework::Game::UI::TextLocalize>(true);
    EXPECT_GE(labels.size(), 6u) << scene;
    for (framework::Game::UI::TextLocalize* label : labels) {
      label->Localize();  // the panels not shown yet have not started
      const std::string& shown = label->Owner().GetComponent<platform::ui::Text>()->GetText();
      EXPECT_TRUE(texts.HasText(label->key, label->sheet)) << label->key;
      EXPECT_EQ(shown, texts.GetText(label->key, label->sheet)) << label->Owner().Path();
      EXPECT_FALSE(shown.empty()) << label->Owner().Path();
    }
  }
}

TEST_F(HudTest, TheLayoutFitsPhonesAndTablets) {
  const struct {
    int width, height;
  } screens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {720, 1280}, {1536, 2048}, {1668, 2388}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    platform::Screen::Set(s.width, s.height, 320);
    platform::testing::LogCapture log;
    engine.LoadScene("Snake - LevelRunner");
    Step();
    // The framework's core scene (and the screens it holds) is not registered in these
    // tests; the level scene's own content must load clean.
    for (const platform::testing::LoggedLine& line : log.Lines())
      EXPECT_TRUE(line.level != platform::LogLevel::Error || line.text.find("Snake - Core") != std::string::npos ||
                  line.text.find("'UI/Framework/") != std::string::npos)
          << line.text;
    const platform::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    auto inside = [&](const platform::Rect& r) {
      return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
             r.y + r.height <= screen.height + 0.5f && r.width > 0 && r.height > 0;
    };
    const platform::Rect coins = ScreenRect("HUD/Coins");
    const platform::Rect timer = ScreenRect("HUD/Timer");
    const platform::Rect objectives = ScreenRect("HUD/Objectives");
    for (const char* path : {"HUD/Coins", "HUD/Timer", "HUD/Boosters/Slot1", "HUD/Boosters/Slot3",
                             "HUD/WinMenu/Window", "HUD/LoseMenu/Window", "HUD/StartTitle"})
      EXPECT_TRUE(inside(ScreenRect(path))) << path;
    EXPECT_LE(coins.x + coins.width, timer.x) << "the coin counter is left of the timer";
    EXPECT_GE(timer.y, objectives.y + objectives.height - 0.5f) << "the timer sits above the objectives";
    EXPECT_GT(ScreenRect("HUD/Boosters/Slot1").x, screen.width * 0.75f) << "boosters on the right edge";
    const platform::Rect title = ScreenRect("HUD/StartTitle");
    EXPECT_GT(title.y, screen.height * 0.55f) << "titles in the upper part";
    EXPECT_LE(title.y + title.height, objectives.y + 0.5f) << "titles below the objectives";
    EXPECT_NEAR(title.x + title.width / 2, screen.width / 2, 1);
  }
}

}  // namespace
}  // namespace game
