// The buy widgets and their models over the game's purchase database, the reference
// server's in-app records and the stand-in store's localized prices: a model per entry
// of a kind, the store's price or the pseudo price, pack contents as small widgets, no
// model (and no widget shown) for a missing record, and a buy that pays once.
#include "game/meta/purchases/PurchaseWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/hud/GameplayUI.h"
#include "game/meta/purchases/PurchasesTestFixture.h"
#include "game/meta/purchases/PurchasesUIModelService.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using testing::Behaviour;

// The store stays unstarted until a test calls StartStore, so a test can also look at prices
// before any product is loaded.
class PurchaseWidgetsTest : public testing::GameRun {
 protected:
  PurchaseWidgetsTest() : GameRun(std::make_shared<platform::MemoryPreferences>()) {}
  void SetUp() override {
    GameRun::SetUp();
    platform::Localization::Shared().LoadFromDirectory(std::string(SNAKE_TEST_ASSETS) + "/Localization");
    models = &Make("Models").AddComponent<PurchasesUIModelService>();
    models->_database.asset = platform::Resources::Load<PurchasesDatabase>("Settings/PurchasesDatabase");
    // A fatal failure in SetUp keeps the test body from running, so a database that does not load
    // is reported here and not through a null asset later.
    ASSERT_TRUE(models->_database);
  }
  // The flag is static and outlives the fixture. Clearing it here keeps a test that leaves it set
  // from muting the buy buttons of the next one.
  ~PurchaseWidgetsTest() override { GameplayUI::IgnoreButtonCallbaks = false; }

  platform::ui::Text& Label(platform::SceneObject& parent, const char* name) {
    return Make(name, &parent).AddComponent<platform::ui::Text>();
  }
  // A pack widget as a scene would hold it.
  template <class Widget>
  Widget& MakePackWidget() {
    // Wires only the fields that PackContentsWidget and its base declare, so it fits every class
    // derived from it. The name, illustration and tag belong to PackPurchaseWidget, and the caller
    // sets them before Refresh.
    platform::SceneObject& root = Make("Pack");
    Widget& widget = root.AddComponent<Widget>();
    widget._button.Reset(&Make("Buy", &root).template AddComponent<platform::ui::Button>());
    widget._priceLabel.Reset(&Label(root, "Price"));
    widget._coinsAmountLabel.Reset(&Label(root, "Coins"));
    widget._boostersParent.Reset(&Make("Boosters", &root));
    widget._boosterTemplate.asset = platform::Resources::Load<platform::Template>("UI/Shop/BoosterShopWidget");
    return widget;
  }
  // Turns each small widget into one "sprite amount" string in child order, for example "ui_heart
  // 24h", and skips children without a BoosterShopWidget. Comparing the whole list thus checks
  // order and count as well as content.
  std::vector<std::string> SmallWidgets(platform::SceneObject& parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent.GetTransform().ChildCount(); ++i)
      if (auto* small = parent.GetTransform().GetChild(i)->Owner().GetComponent<BoosterShopWidget>())
        out.push_back(small->_image.Get()->sprite + " " + small->_amountLabel.Get()->GetText());
    return out;
  }

  // Not owned: it points at the component on the "Models" object made in SetUp.
  PurchasesUIModelService* models = nullptr;
};

// The expected ids and prices are parallel lists, collected in the order the service returns its
// models, so a reordered database entry fails here too.
TEST_F(PurchaseWidgetsTest, EachKindGetsAModelPerEntryPricedByTheStoreElseByThePseudoPrice) {
  StartStore();
  struct Case {
    ePurchaseType type;
    std::vector<std::string> ids;
    std::vector<std::string> prices;
  };
  for (const Case& c : {Case{ePurchaseType::IN_APP_COINS, {"coins_pack_1", "coins_pack_2", "coins_pack_3"},
                             {"€1.99", "€4.99", "€9.99"}},
                        Case{ePurchaseType::STARTER_PACK, {"starter_pack"}, {"€0.99"}},
                        Case{ePurchaseType::PACKS, {"boosters_pack", "infinite_lives"}, {"€4.99", "€2.99"}},
                        Case{ePurchaseType::NO_ADS_PACK, {"no_ads_pack"}, {"€5.99"}},
                        Case{ePurchaseType::NO_ADS, {"no_ads"}, {"€3.99"}}}) {
    // Failures carry the kind as a number, so 2 means PACKS.
    SCOPED_TRACE(static_cast<int>(c.type));
    std::vector<std::string> ids, prices;
    for (const auto& model : models->GetWidgetModelsForPurchases(c.type)) {
      ASSERT_TRUE(model);
      ids.push_back(model->InAppId());
      prices.push_back(model->PriceString());
      // The casts tell which model class the service chose: three kinds get a pack model, coin
      // packs get their own, and NO_ADS must get neither.
      const bool pack = dynamic_cast<PackPurchaseWidgetModel*>(model.get()) != nullptr;
      const bool coins = dynamic_cast<CoinsPurchaseWidgetModel*>(model.get()) != nullptr;
      EXPECT_EQ(pack, c.type == ePurchaseType::STARTER_PACK || c.type == ePurchaseType::PACKS ||
                          c.type == ePurchaseType::NO_ADS_PACK);
      EXPECT_EQ(coins, c.type == ePurchaseType::IN_APP_COINS);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(prices, c.prices);
  }

  // A record the game data lacks: the error line, no model.
  PurchaseData missing{"gone_pack", ePurchaseType::PACKS, "ui_panel"};
  // The entry is built by hand and is not in the database, so this reaches the record lookup. The
  // unknown id below checks the lookup by id instead.
  EXPECT_EQ(models->GetWidgetModel(missing), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Purchases# No InAppStaticModel found for purchase id gone_pack"));
  EXPECT_EQ(models->GetPurchaseWidgetModel("not_in_the_database"), nullptr);

  // Logged out: no models at all.
  player->id_user.clear();
  // Comes last, since clearing the user id empties even the coin pack list that had three entries
  // above.
  EXPECT_TRUE(models->GetWidgetModelsForPurchases(ePurchaseType::IN_APP_COINS).empty());
}

TEST_F(PurchaseWidgetsTest, WithoutAStoreProductThePseudoPriceShowsAndTheProductIsAskedForAgain) {
  // The store has not loaded its products.
  auto model = models->GetPurchaseWidgetModel("coins_pack_1");
  // The same model object is kept across the store's start. It must give "2" before and "€1.99"
  // after, so a model may not cache its first price.
  ASSERT_TRUE(model);
  EXPECT_EQ(model->PriceString(), "2");
  // The repeated call is deliberate: each read without a product has to log its own line, which is
  // why two are expected below.
  EXPECT_EQ(model->PriceString(), "2");
  size_t lines = 0;
  // The comparison yields 0 or 1, so the sum counts the matching lines.
  for (const auto& line : log.Lines()) lines += line.text.find("#SHOP# Not found [coins_pack_1] NativeInApp!") != std::string::npos;
  EXPECT_EQ(lines, 2u);
  StartStore();
  EXPECT_EQ(model->PriceString(), "€1.99");
}

TEST_F(PurchaseWidgetsTest, APackShowsItsNameTagCoinsAndOneSmallWidgetPerBoosterThenItsHours) {
  StartStore();
  struct Case {
    const char* id;
    const char* name;
    const char* coins;
    std::vector<std::string> small;
    bool tag;
    const char* tagText;
  };
  // The three packs cover boosters with hours, the same with a tag, and hours alone. The last one
  // still shows its coins, as "0".
  for (const Case& c :
       {Case{"no_ads_pack", "NO ADS PACK", "1500",
             {"Sprites/Boosters/Magnet x2", "Sprites/Boosters/Compass x3", "ui_heart 24h"}, false, ""},
        Case{"starter_pack", "STARTER PACK", "500", {"Sprites/Boosters/Magnet x2", "Sprites/Boosters/Hourglass x2", "ui_heart 1h"},
             true, "ONLY ONCE"},
        Case{"infinite_lives", "INFINITE LIVES", "0", {"ui_heart 24h"}, false, ""}}) {
    SCOPED_TRACE(c.id);
    // Each case gets a new root, so small widgets from the case before cannot slip into the
    // comparison.
    PackPurchaseWidget& widget = MakePackWidget<PackPurchaseWidget>();
    platform::SceneObject& root = widget.Owner();
    widget._packNameLabel.Reset(&Label(root, "Name"));
    widget._packIllustration.Reset(&Make("Illustration", &root).AddComponent<platform::ui::Image>());
    widget._tagObject.Reset(&Make("Tag", &root));
    widget._tagLabel.Reset(&Label(*widget._tagObject.Get(), "TagText"));
    widget.Initialize();
    widget.SetModel(models->GetPurchaseWidgetModel(c.id));
    widget.Refresh();
    EXPECT_EQ(widget._packNameLabel.Get()->GetText(), c.name);
    EXPECT_EQ(widget._coinsAmountLabel.Get()->GetText(), c.coins);
    EXPECT_EQ(SmallWidgets(*widget._boostersParent.Get()), c.small);
    EXPECT_EQ(widget._tagObject.Get()->ActiveSelf(), c.tag);
    // The text is compared only where the tag shows; the empty tagText of the other cases is just
    // a filler.
    if (c.tag) {
      EXPECT_EQ(widget._tagLabel.Get()->GetText(), c.tagText);
    }
  }
}

TEST_F(PurchaseWidgetsTest, ACoinPackWithoutAModelStaysHiddenAndOneWithAModelBuysOnce) {
  StartStore();
  // Runs the full Initialize, SetModel, Refresh order even when the model is null, so the widget
  // has to cope with null in both later calls.
  auto make = [&](const char* id) -> CoinsPurchaseWidget& {
    platform::SceneObject& root = Make(id);
    CoinsPurchaseWidget& widget = root.AddComponent<CoinsPurchaseWidget>();
    widget._id = id;
    widget._button.Reset(&Make("Buy", &root).AddComponent<platform::ui::Button>());
    widget._priceLabel.Reset(&Label(root, "Price"));
    widget._coinsAmountLabel.Reset(&Label(root, "Coins"));
    widget._icon.Reset(&Make("Icon", &root).AddComponent<platform::ui::Image>());
    widget.Initialize();
    widget.SetModel(models->GetPurchaseWidgetModel(id));
    widget.Refresh();
    return widget;
  };
  CoinsPurchaseWidget& missing = make("gone_pack");
  EXPECT_FALSE(missing.Owner().ActiveSelf());
  CoinsPurchaseWidget& coins = make("coins_pack_2");
  EXPECT_TRUE(coins.Owner().ActiveSelf());
  EXPECT_EQ(coins._priceLabel.Get()->GetText(), "€4.99");
  EXPECT_EQ(coins._coinsAmountLabel.Get()->GetText(), "3000");
  EXPECT_EQ(coins._icon.Get()->sprite, "coin");

  // Listens for the outcome of the purchase; the final check relies on it not granting anything
  // itself.
  testing::Screen waiter(false);
  waiter.connection = dispatcher->AddInAppEventsListener(waiter);
  GameplayUI::IgnoreButtonCallbaks = true;  // a purchase started in a level runs
  coins._button.Get()->onClick.Invoke();
  // Lets pending work run first, so that an empty list means the click was ignored and not merely
  // that no answer has come yet.
  Settle();
  EXPECT_TRUE(waiter.heard.empty());
  GameplayUI::IgnoreButtonCallbaks = false;
  // The answer is scripted before the click that needs it. The script goes by the store's product
  // id, not by the record id coins_pack_2.
  store->Script("com.snake.coins2").Then(Behaviour::Answer());
  coins._button.Get()->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return waiter.Outcome(); }));
  Settle();
  // The exact sum also catches a double grant: 2000 at the start plus one pack of 3000 is 5000,
  // while paying twice would give 8000.
  EXPECT_EQ(PlayerRecord().Coins, 2000 + 3000) << "no screen granted it: the dispatcher did";
}

}  // namespace
}  // namespace game
