// The menu scene's shop and no-ads offer, opened and closed with pointer taps through the
// event system on phones and a tablet: logged out they show their not-initialized content,
// and every part of them stays inside the screen; lives bought with coins from the top bar.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/gameplay/hud/FlyCoins.h"
#include "game/meta/menus/MainMenu.h"
#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "game/meta/purchases/PurchaseLivesMenu.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "game/meta/purchases/PurchasesSystem.h"
#include "game/meta/purchases/PurchasesUIModelService.h"
#include "game/meta/purchases/PurchasesTestFixture.h"
#include "game/meta/purchases/ShopMenu.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

class PurchaseMenuSceneTest : public testing::GameTest {
 protected:
  void TearDown() override { platform::Screen::ResetToDefaults(); }

  // A returning player at level 2: the menu stays (a new one goes straight into level 1).
  void BootReturningPlayer() {
    PlayerModel record;
    record.CurrentLevel = 2;
    record.Save();
    BootMenu();
    StepSeconds(3);  // the menu's own arrival is over
  }

  static platform::Vec2 CentreOf(const platform::SceneObject& object) {
    platform::Vec3 corners[4];
    static_cast<const platform::ui::RectTransform&>(object.GetTransform()).GetWorldCorners(corners);
    return platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
  }
  // A press and release over the object's centre through the input system.
  void Tap(const platform::SceneObject& object) {
    const platform::Vec2 at = CentreOf(object);
    platform::InputSystem& input = platform::InputSystem::Of(engine);
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
  }
  platform::SceneObject& Canvas(const std::string& path) {
    platform::SceneObject* found = engine.Find("Menu")->FindChild("Canvas/" + path);
    if (!found) throw std::runtime_error("no Canvas/" + path);
    return *found;
  }
};

TEST_F(PurchaseMenuSceneTest, TheShopAndTheNoAdsOfferOpenFromTheMenuLoggedOutAndFitTheScreen) {
  for (const testing::ScreenSize size : testing::SCREEN_SIZES) {
    const std::string name = size.Name();
    SCOPED_TRACE(name);
    size.Use();
    BootReturningPlayer();
    ASSERT_NE(PurchasesSystem::Instance(), nullptr);
    EXPECT_FALSE(PurchasesSystem::Instance()->IsAvailable()) << "no core scene: logged out";

    platform::SceneObject& shopPopup = Canvas("ShopPopup");
    ShopMenu& shop = *shopPopup.GetComponent<ShopMenu>();
    EXPECT_FALSE(shopPopup.ActiveSelf());
    Tap(Canvas("ShopButton"));
    ASSERT_TRUE(shop.IsVisible());
    EXPECT_TRUE(shop._notInitializedContent.Get()->ActiveSelf());
    EXPECT_FALSE(shop._initializedContent.Get()->ActiveSelf());
    EXPECT_FALSE(shop.IsInitialized());
    testing::ExpectInsideSafeArea(Canvas("ShopButton"), name);
    testing::ExpectInsideSafeArea(shopPopup, name);
    Tap(shop._closeButton.Get()->Owner());
    StepSeconds(1);
    EXPECT_FALSE(shopPopup.ActiveSelf());

    platform::SceneObject& offerPopup = Canvas("NoAdsOfferPopup");
    NoAdsOfferMenu& offer = *offerPopup.GetComponent<NoAdsOfferMenu>();
    Tap(Canvas("NoAdsButton"));
    ASSERT_TRUE(offer.IsVisible());
    EXPECT_TRUE(offer._notInitializedContent.Get()->ActiveSelf());
    EXPECT_FALSE(offer._initializedContent.Get()->ActiveSelf());
    testing::ExpectInsideSafeArea(Canvas("NoAdsButton"), name);
    testing::ExpectInsideSafeArea(offerPopup, name);
    Tap(offer._closeButton.Get()->Owner());
    StepSeconds(1);
    EXPECT_FALSE(offerPopup.ActiveSelf());
  }
}

TEST_F(PurchaseMenuSceneTest, LivesAreBoughtForExactlyTheirCostAndOneCoinShortOpensTheCoinShop) {
  platform::Screen::Set(1080, 1920, 160);
  BootReturningPlayer();
  platform::SceneObject& livesPopup = Canvas("PurchaseLivesPopup");
  PurchaseLivesMenu& lives = *livesPopup.GetComponent<PurchaseLivesMenu>();
  PurchaseCoinsMenu& coinShop = *lives._purchaseCoinsMenu.Get();
  const auto prices = platform::Resources::Load<PricesDatabase>("Settings/PricesDatabase");
  ASSERT_NE(prices, nullptr);
  const int cost = prices->rechargeLivesCost;
  const int recharged = prices->totalLivesRecharged;

  Record().Lives = 0;
  Record().Coins = cost - 1;
  Tap(Canvas("TopBar/Lives"));
  ASSERT_TRUE(lives.IsVisible());
  EXPECT_EQ(lives._purchaseLabel.Get()->GetText(), "Buy " + std::to_string(cost));
  testing::ExpectInsideSafeArea(livesPopup, "1080x1920");
  Tap(lives._purchaseButton.Get()->Owner());
  ASSERT_TRUE(coinShop.IsVisible()) << "one coin short: the coin shop opens";
  EXPECT_TRUE(coinShop._purchasesNotAvailableContent.Get()->ActiveSelf()) << "logged out";
  EXPECT_EQ(Record().Coins, cost - 1);
  EXPECT_EQ(Record().Lives, 0);
  testing::ExpectInsideSafeArea(coinShop.Owner(), "1080x1920");
  Tap(coinShop._closeButton.Get()->Owner());
  StepSeconds(1);
  EXPECT_FALSE(coinShop.Owner().ActiveSelf());
  ASSERT_TRUE(lives.IsVisible());

  Record().Coins = cost;
  Tap(lives._purchaseButton.Get()->Owner());
  StepSeconds(1);
  EXPECT_EQ(Record().Coins, 0);
  EXPECT_EQ(Record().Lives, recharged);
  EXPECT_FALSE(livesPopup.ActiveSelf());
  PlayerModel saved;
  saved.Load();
  EXPECT_EQ(saved.Coins, 0);
  EXPECT_EQ(saved.Lives, recharged);
}

// The menu's purchase object is the only one: no other object holding a game-wide service
// may lose its place to it (a losing copy takes its whole object with it), and a level's
// own copy gives way to it, or stands in for it when the level is started directly.
TEST_F(PurchaseMenuSceneTest, TheMenuAndItsLevelsShareOnePurchaseObjectWithItsDatabases) {
  BootReturningPlayer();
  PurchasesSystem* dispatcher = PurchasesSystem::Instance();
  PurchasesRewardsService* rewards = PurchasesRewardsService::Instance();
  PurchasesUIModelService* models = PurchasesUIModelService::Instance();
  ASSERT_NE(dispatcher, nullptr);
  ASSERT_NE(rewards, nullptr);
  ASSERT_NE(models, nullptr);
  EXPECT_NE(rewards->_rewardsDatabase.Get(), nullptr);
  EXPECT_NE(models->Database(), nullptr);
  EXPECT_EQ(&dispatcher->Owner(), &rewards->Owner());
  EXPECT_EQ(&models->Owner(), &rewards->Owner());

  PlayToRunning();
  EXPECT_EQ(PurchasesSystem::Instance(), dispatcher);
  EXPECT_EQ(PurchasesRewardsService::Instance(), rewards);
  EXPECT_EQ(PurchasesUIModelService::Instance(), models);
  EXPECT_EQ(engine.FindObjectsOfType<PurchasesRewardsService>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<GameSystem>().size(), 1u);
}

TEST_F(PurchaseMenuSceneTest, ALevelStartedWithoutTheMenuKeepsTheShellBesideItsPurchaseObject) {
  engine.LoadScene("Snake - LevelRunner");
  platform::Instantiate("Snake - Shell");
  Step();
  ASSERT_NE(GameSystem::Instance(), nullptr);
  EXPECT_FALSE(GameSystem::Instance()->Owner().IsDestroyQueued());
  ASSERT_NE(PurchasesRewardsService::Instance(), nullptr);
  EXPECT_NE(PurchasesRewardsService::Instance()->_rewardsDatabase.Get(), nullptr);
  EXPECT_NE(PurchasesUIModelService::Instance(), nullptr);
}

// The arrival's coins fly under the open shop and lives popups; the menu is left while
// they are in the air and entered again: every pending coin reaches the wallet once.
TEST_F(PurchaseMenuSceneTest, TheMenuLeftMidArrivalWithItsPopupsOpenCreditsItsCoinsOnce) {
  platform::Screen::Set(1080, 1920, 160);
  PlayerModel record;
  record.CurrentLevel = 2;
  record.Coins = 100;
  record.Save();
  BootMenu();
  Record().PendingCoins = 500;
  Tap(Canvas("ShopButton"));
  Canvas("PurchaseLivesPopup").GetComponent<PurchaseLivesMenu>()->Show({}, {});  // the shop covers its button
  ASSERT_TRUE(Canvas("PurchaseLivesPopup").GetComponent<PurchaseLivesMenu>()->IsVisible());
  ASSERT_TRUE(Canvas("ShopPopup").GetComponent<ShopMenu>()->IsVisible());
  StepSeconds(1.25f);  // the first icons are in the air, none has landed
  ASSERT_GT(FlyCoins::Instance()->CoinsInFlight(), 0);
  const int inTheAir = FlyCoins::Instance()->CoinsInFlight();
  EXPECT_EQ(Record().Coins, 100);
  EXPECT_EQ(Record().PendingCoins, 500 - inTheAir);

  engine.LoadScene("Snake - Menu");
  EXPECT_EQ(Record().Coins, 100 + inTheAir);
  EXPECT_EQ(Record().PendingCoins, 500 - inTheAir);
  ASSERT_TRUE(RunUntil([&] { return MainMenu::Instance() && MainMenu::Instance()->ArrivalDone(); }, 10));
  StepSeconds(1.5f);  // the last icons land
  EXPECT_EQ(Record().Coins, 600);
  EXPECT_EQ(Record().PendingCoins, 0);
  PlayerModel saved;
  saved.Load();
  EXPECT_EQ(saved.Coins, 600);
}

}  // namespace
}  // namespace game
