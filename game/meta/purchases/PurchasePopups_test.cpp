// The shop and the purchase popups over the reference server and the stand-in store:
// the shop built once (not before purchases are available), its no-ads section gone once
// ads are removed, the no-ads offer closing when its first reward sequence ends, and lives
// bought for exactly their cost or refused one coin short.
#include "game/meta/purchases/ShopMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "game/meta/purchases/PurchaseLivesMenu.h"
#include "game/meta/purchases/PurchasesTestFixture.h"
#include "game/meta/purchases/PurchasesUIModelService.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using testing::Behaviour;

class PurchasePopupsTest : public testing::GameRun {
 protected:
  PurchasePopupsTest() : GameRun(std::make_shared<platform::MemoryPreferences>()) {}
  void SetUp() override {
    GameRun::SetUp();
    models = &Make("Models").AddComponent<PurchasesUIModelService>();
    models->_database.asset = platform::Resources::Load<PurchasesDatabase>("Settings/PurchasesDatabase");
    StartStore();
  }
  platform::SceneObject& Popup(const char* name) {
    platform::SceneObject& popup = Make(name);
    // The close button is made first because CloseOf takes child 0; whatever a test adds has to
    // come after it.
    Make("Close", &popup).AddComponent<platform::ui::Button>();
    return popup;
  }
  static platform::ui::Button& CloseOf(platform::SceneObject& popup) {
    return *popup.GetTransform().GetChild(0)->Owner().GetComponent<platform::ui::Button>();
  }
  ShopMenu& MakeShop() {
    platform::SceneObject& popup = Popup("Shop");
    ShopMenu& shop = popup.AddComponent<ShopMenu>();
    shop._closeButton.Reset(&CloseOf(popup));
    shop._initializedContent.Reset(&Make("Initialized", &popup));
    shop._notInitializedContent.Reset(&Make("NotInitialized", &popup));
    const auto widget = platform::Resources::Load<platform::Template>("UI/Shop/InAppPurchaseWidget");
    // The order here fixes the indexes the tests rely on: _sections[4] is the NO_ADS section, and
    // the counts arrays list their widgets in the same order.
    for (ePurchaseType type : {ePurchaseType::IN_APP_COINS, ePurchaseType::STARTER_PACK, ePurchaseType::PACKS,
                               ePurchaseType::NO_ADS_PACK, ePurchaseType::NO_ADS}) {
      ShopMenu::ShopSection section;
      section.sectionPurchasesType = type;
      section.purchaseTemplate.asset = widget;
      section.purchasesParent.Reset(&Make("Section" + std::to_string(static_cast<int>(type)), &popup));
      shop._sections.push_back(section);
    }
    popup.SetActive(false);
    return shop;
  }
  // Each section's parent holds nothing but built widgets, so its child count is the number of
  // widgets.
  static int Widgets(const ShopMenu::ShopSection& section) {
    return section.purchasesParent.Get()->GetTransform().ChildCount();
  }

  PurchasesUIModelService* models = nullptr;
};

TEST_F(PurchasePopupsTest, TheShopIsBuiltOnceAndNotBeforePurchasesAreAvailable) {
  ShopMenu& shop = MakeShop();
  // Without a user id purchases are unavailable, so this first Show has to pick the
  // not-initialized content and leave the sections unbuilt.
  player->id_user.clear();
  shop.Show();
  EXPECT_TRUE(shop.IsVisible());
  EXPECT_FALSE(shop.IsInitialized());
  EXPECT_TRUE(shop._notInitializedContent.Get()->ActiveSelf());
  EXPECT_FALSE(shop._initializedContent.Get()->ActiveSelf());
  // Show is ignored while the popup is visible or hiding, so it is closed and settled before the
  // next Show.
  CloseOf(shop.Owner()).onClick.Invoke();
  Settle();
  EXPECT_FALSE(shop.Owner().ActiveSelf());

  player->id_user = "player-1";
  shop.Show();
  shop.Show();  // visible: nothing
  EXPECT_TRUE(shop.IsInitialized());
  EXPECT_TRUE(shop._initializedContent.Get()->ActiveSelf());
  EXPECT_FALSE(shop._notInitializedContent.Get()->ActiveSelf());
  // Widgets expected by section: three for coins, one starter pack, two packs, one no-ads pack and
  // one no-ads purchase.
  const int counts[] = {3, 1, 2, 1, 1};
  for (size_t i = 0; i < shop._sections.size(); ++i) EXPECT_EQ(Widgets(shop._sections[i]), counts[i]) << i;
  EXPECT_EQ(shop._sections[4].purchasesParent.Get()->ActiveSelf(), true);
  CloseOf(shop.Owner()).onClick.Invoke();
  Settle();
  shop.Show();
  // A shop that built its sections again on this Show would hold 6, 2, 4, 2 and 2 widgets.
  for (size_t i = 0; i < shop._sections.size(); ++i) EXPECT_EQ(Widgets(shop._sections[i]), counts[i]) << "built once";

  // Ads removed: the no-ads section goes while the shop stays open; the pack is paid once.
  auto* buy = shop._sections[4].purchasesParent.Get()->GetTransform().GetChild(0)->Owner().GetComponent<InAppPurchaseWidget>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->_priceLabel.Get()->GetText(), "€3.99");
  // Listens beside the shop, which gives the test an outcome to wait for.
  testing::Screen waiter(false);
  waiter.connection = dispatcher->AddInAppEventsListener(waiter);
  // The store's answer is scripted before the click, because the click is what starts the
  // purchase.
  store->Script("com.snake.noads").Then(Behaviour::Answer());
  buy->_button.Get()->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return waiter.Outcome(); }));
  Settle();
  EXPECT_TRUE(PlayerRecord().HasNoAds);
  EXPECT_FALSE(shop._sections[4].purchasesParent.Get()->ActiveSelf());
  EXPECT_TRUE(shop.IsVisible());
  EXPECT_EQ(PlayerRecord().GrantedPurchases.size(), 1u);
}

TEST_F(PurchasePopupsTest, TheAuthoredShopBuildsItsSectionsInsideTheScreenOfPhonesAndTablets) {
  // An overlay canvas scaled as the menu's is, holding the authored shop.
  const auto canvas = std::make_shared<platform::Template>("ShopCanvas", std::make_shared<const platform::serial::Json>(
      platform::serial::Json::parse(R"({"object": {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "settings": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "settings": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                              "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5}},
        {"type": "GraphicRaycaster"}],
        "children": [{"name": "ShopPopup", "template": "UI/Shop/ShopPopup"}]}})")));
  for (const testing::ScreenSize size : testing::SCREEN_SIZES) {
    const std::string name = size.Name();
    SCOPED_TRACE(name);
    // The size is set before the canvas is instantiated, so the shop is built and laid out for
    // that screen from the start.
    size.Use();
    platform::SceneObject* root = platform::Instantiate(*canvas);
    ASSERT_NE(root, nullptr);
    ShopMenu& shop = *root->FindChild("ShopPopup")->GetComponent<ShopMenu>();
    shop.Show();
    Step(2);
    ASSERT_TRUE(shop.IsInitialized());
    const int counts[] = {3, 1, 2, 1, 1};
    ASSERT_EQ(shop._sections.size(), 5u);
    for (size_t i = 0; i < shop._sections.size(); ++i) EXPECT_EQ(Widgets(shop._sections[i]), counts[i]) << i;
    // The player starts with 2000 coins, and the label groups the thousands.
    EXPECT_EQ(shop._coinCounterLabel.Get()->GetText(), "2,000");
    testing::ExpectInsideSafeArea(shop.Owner(), name);
    // Destroyed at once, so the next size starts with a single canvas and a shop that has not been
    // built yet.
    engine.DestroyNow(*root);
  }
  // The screen is set through static calls, so the last size would otherwise carry over into the
  // next test of the process.
  platform::Screen::ResetToDefaults();
}

TEST_F(PurchasePopupsTest, TheNoAdsOfferClosesWhenItsFirstRewardSequenceEndsAndPaysOnce) {
  platform::SceneObject& popup = Popup("NoAdsOffer");
  NoAdsOfferMenu& offer = popup.AddComponent<NoAdsOfferMenu>();
  offer._closeButton.Reset(&CloseOf(popup));
  offer._noAdsOfferPurchaseId = testing::PACK;
  offer._noAdsOfferWidget.Reset(&Make("Widget", &popup).AddComponent<NoAdsOfferWidget>());
  ShopMenu& shop = MakeShop();  // a second listener that grants as well
  shop.Show();
  offer.Show();
  ASSERT_TRUE(offer.IsVisible());
  // A click on a widget without a model returns before buying, so the model that Show gave it is
  // checked first.
  ASSERT_TRUE(offer._noAdsOfferWidget.Get()->Model());
  store->Script(Record(testing::PACK)->sku).Then(Behaviour::Answer());
  offer._noAdsOfferWidget.Get()->OnPurchaseButtonClicked();
  // Either state will do: without an animator the close waits zero seconds, so hiding may already
  // be over when the condition is polled.
  ASSERT_TRUE(StepUntil([&] { return offer.IsHiding() || !popup.ActiveSelf(); }));
  Settle();
  EXPECT_FALSE(popup.ActiveSelf());
  // The pack adds 1500 coins to the starting 2000, giving 3500; a second grant would give 5000.
  EXPECT_EQ(PlayerRecord().Coins, 2000 + 1500) << "two screens granted it: paid once";
  EXPECT_TRUE(PlayerRecord().HasNoAds);
}

TEST_F(PurchasePopupsTest, LivesAreBoughtForExactlyTheirCostAndOneCoinShortOpensTheCoinShop) {
  platform::SceneObject& popup = Popup("Lives");
  PurchaseLivesMenu& lives = popup.AddComponent<PurchaseLivesMenu>();
  lives._closeButton.Reset(&CloseOf(popup));
  lives._purchaseButton.Reset(&Make("Buy", &popup).AddComponent<platform::ui::Button>());
  platform::SceneObject& coinShop = Popup("CoinShop");
  PurchaseCoinsMenu& coins = coinShop.AddComponent<PurchaseCoinsMenu>();
  coins._closeButton.Reset(&CloseOf(coinShop));
  coinShop.SetActive(false);
  lives._purchaseCoinsMenu.Reset(&coins);
  popup.SetActive(false);

  struct Case {
    const char* name;
    int coins, livesBefore;
    bool bought;
    int livesAfter, coinsAfter;
  };
  // Lives cost 500 coins and come three at a time, up to 15. With 14 lives and 600 coins the
  // player ends at 15 lives and 100 coins: the full price is paid though only one life fits.
  for (const Case& c : {Case{"one coin short", 499, 0, false, 0, 499}, Case{"exactly the cost", 500, 0, true, 3, 0},
                        Case{"near the most", 600, 14, true, 15, 100}}) {
    SCOPED_TRACE(c.name);
    PlayerModel& record = PlayerRecordService::Instance()->RecordForTests();
    record.Coins = c.coins;
    record.Lives = c.livesBefore;
    int succeeded = 0;
    int closed = 0;
    // The first callback counts a completed purchase, the second a popup closed without one.
    lives.Show([&] { ++succeeded; }, [&] { ++closed; });
    EXPECT_EQ(PlayerRecord().Lives, c.livesBefore) << "showing leaves the lives alone";
    lives._purchaseButton.Get()->onClick.Invoke();
    Settle();
    EXPECT_EQ(succeeded, c.bought ? 1 : 0);
    EXPECT_EQ(coins.IsVisible(), !c.bought);
    EXPECT_EQ(PlayerRecord().Lives, c.livesAfter);
    EXPECT_EQ(PlayerRecord().Coins, c.coinsAfter);
    EXPECT_EQ(Saved().Coins, c.bought ? c.coinsAfter : Saved().Coins);
    if (c.bought) {
      EXPECT_EQ(Saved().Lives, c.livesAfter) << "coins and lives in one save";
    }
    // A refusal leaves both popups open. The coin shop and then the lives popup are closed here,
    // since the next round's Show would be ignored on a visible popup.
    if (!c.bought) {
      coins.Hide(nullptr);
      CloseOf(popup).onClick.Invoke();
      Settle();
      EXPECT_EQ(closed, 1);
    }
  }
}

// Covers both ways of being full: at the cap before Show, where the popup does not stay open, and
// reaching the cap while it is open, where the click closes it without a sale.
TEST_F(PurchasePopupsTest, AtTheMostLivesNothingIsSoldAndNoCoinIsTaken) {
  platform::SceneObject& popup = Popup("Lives");
  PurchaseLivesMenu& lives = popup.AddComponent<PurchaseLivesMenu>();
  lives._closeButton.Reset(&CloseOf(popup));
  lives._purchaseButton.Reset(&Make("Buy", &popup).AddComponent<platform::ui::Button>());
  popup.SetActive(false);
  PlayerModel& record = PlayerRecordService::Instance()->RecordForTests();
  // 600 coins would cover the cost of 500, so only the cap of 15 lives can stop the sale.
  record.Coins = 600;
  record.Lives = 15;
  int succeeded = 0;
  lives.Show([&] { ++succeeded; }, nullptr);
  Settle();
  EXPECT_FALSE(lives.IsVisible()) << "not offered at the most";

  // Filled while it was open (a life came back): the button sells nothing.
  record.Lives = 14;
  // At 14 lives the popup opens. The record is then raised to 15 behind it, so the click itself
  // has to look at the current lives and not at those seen by Show.
  lives.Show([&] { ++succeeded; }, nullptr);
  ASSERT_TRUE(lives.IsVisible());
  record.Lives = 15;
  lives._purchaseButton.Get()->onClick.Invoke();
  Settle();
  // The popup closes here without a sale, so the success callback must not have run.
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(PlayerRecord().Coins, 600);
  EXPECT_EQ(PlayerRecord().Lives, 15);
  EXPECT_FALSE(lives.IsVisible());
}

}  // namespace
}  // namespace game
