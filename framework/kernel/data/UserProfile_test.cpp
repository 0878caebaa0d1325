// The profile record's kept-on-null fields and the controller's reads, changes,
// conversions and subscriptions.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/FunnelSystemInstaller.h"
#include "framework/kernel/data/ProjectWideSettings.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserController.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

// Answers the same price whatever resource and amount are asked for, so a test can place the price
// exactly at or just below the balance.
struct FixedPrices : IPremiumPriceSource {
  int32_t price = 0;
  int32_t GetPremiumForResource(const std::string&, int32_t) override { return price; }
};

// Stands in for the server call: it keeps what was sent and the failure callback, and drops the
// success callback. A test plays the server's refusal by calling fail itself.
struct RecordedConversions : IResourceConversionCall {
  std::vector<std::pair<std::string, int32_t>> sent;
  std::function<void(int32_t)> fail;
  void ConvertResource(const std::string& resource, int32_t amount, std::function<void()>,
                       std::function<void(int32_t)> onFail) override {
    sent.emplace_back(resource, amount);
    // Until a conversion was sent this is an empty std::function, and calling it would throw, so a
    // test has to convert first.
    fail = std::move(onFail);
  }
};

struct Characters : ICharacterLevels {
  std::map<std::string, int32_t> levels;
  std::optional<int32_t> CharacterLevel(const std::string& id) const override {
    auto found = levels.find(id);
    return found == levels.end() ? std::nullopt : std::optional<int32_t>(found->second);
  }
};

// Builds a controller over fake prices, conversion calls and character levels. The tests hold the
// same user object that is bound in the container and shown, so they can change the record behind
// the controller's back and see what it reports.
class UserProfileTest : public platform::testing::EngineTest {
 protected:
  UserProfileTest() {
    platform::di::MethodInstaller bindings([this](platform::di::Container& c) {
      c.Bind<IPremiumPriceSource>().FromInstance(prices);
      c.Bind<IResourceConversionCall>().FromInstance(calls);
      c.Bind<ICharacterLevels>().FromInstance(characters);
      c.Bind<UserModel>().FromInstance(user);
    });
    container.Install({&bus, &bindings});
    container.Initialize();
    // The component is added straight to a scene object, so its dependencies are injected by hand
    // once the container is initialized.
    controller = &Make("User").AddComponent<UserController>();
    controller->Inject(container);
    // The record is filled before it is shown, so both resources exist from the start: 100 gems
    // and 30 coins. "wood" is absent and serves as the unknown resource in the tests. EXPECT is
    // used because a fatal ASSERT cannot be used in a constructor.
    EXPECT_TRUE(platform::serial::PopulateText(*user, R"({"id_user": "u1", "resources": {"gems": 100, "coins": 30}})").ok());
    controller->Show(user);
  }

  // Declared before the container, so it is destroyed after it.
  DIMessageBusInstaller bus;
  platform::di::Container container;
  std::shared_ptr<FixedPrices> prices = std::make_shared<FixedPrices>();
  std::shared_ptr<RecordedConversions> calls = std::make_shared<RecordedConversions>();
  std::shared_ptr<Characters> characters = std::make_shared<Characters>();
  std::shared_ptr<UserModel> user = std::make_shared<UserModel>();
  UserController* controller = nullptr;
};

TEST(UserModelTest, KeptOnNullFieldsStayAndTheRestFollowTheReply) {
  UserModel user;
  ASSERT_TRUE(platform::serial::PopulateText(user, R"({"test_ab_current": "t", "media_source": "ads",
      "last_attack_recieved": "x", "shield_until": "2026-01-01", "social_network_data": {"gp": {"id": "g1"}}})").ok());
  ASSERT_TRUE(platform::serial::PopulateText(user, R"({"test_ab_current": null, "media_source": null,
      "shield_until": null})").ok());
  EXPECT_EQ(user.test_ab_current, "t");
  EXPECT_EQ(user.MediaSource, "ads");
  EXPECT_EQ(user.ShieldUntil(), "");
  EXPECT_EQ(user.LastAttackRecieved(), "x");
  EXPECT_TRUE(user.IsUserModelLinked());
  const platform::serial::Json written = platform::serial::Write(UserModel{});
  EXPECT_FALSE(written.contains("media_source"));  // null attribution is left out
  EXPECT_FALSE(written.contains("isTutorialRunning"));
}

TEST_F(UserProfileTest, SpendingRefusesMoreThanTheBalanceAndAmountsNeverGoNegative) {
  EXPECT_EQ(controller->SpendResource("coins", 50), UserController::SPEND_REFUSED);
  EXPECT_EQ(controller->GetResourceAmount("coins"), 30);
  // Subtracting a negative amount would add coins, so it has to be refused like an overdraft.
  EXPECT_EQ(controller->SpendResource("coins", -5), UserController::SPEND_REFUSED);
  EXPECT_EQ(controller->SpendResource("coins", 30), 0);
  // The balance is 0 here after the full spend. Taking 10 more stops at 0, and the next line then
  // gives 12 rather than 2, so the part that was cut off is not carried over as a debt.
  EXPECT_EQ(controller->AddResourceAmount("coins", -10), 0);
  EXPECT_EQ(controller->AddResourceAmount("coins", 12), 12);
  EXPECT_EQ(controller->SpendResource("wood", 1), 0);  // not a resource of the profile
  EXPECT_EQ(controller->AddResourceAmount("wood", 1), 0);
  // Reading or changing an unknown resource must not create it; indexing the map with [] would
  // have added an entry.
  EXPECT_FALSE(user->resources.contains("wood"));
}

TEST_F(UserProfileTest, PremiumConversionNeedsMoreThanThePriceAndASyncErrorFollowsARefusal) {
  // The price equals the balance of 100 gems. The rule is strictly greater, so this is refused and
  // neither the balance nor the server call is touched.
  prices->price = 100;
  EXPECT_FALSE(controller->ConvertResourcesFromPremium("gems", "coins", 5));
  EXPECT_TRUE(calls->sent.empty());
  EXPECT_EQ(controller->GetResourceAmount("gems"), 100);

  // One gem below the balance passes: 100 - 99 leaves 1 gem, and 30 + 5 gives 35 coins, both
  // before any reply came.
  prices->price = 99;
  EXPECT_TRUE(controller->ConvertResourcesFromPremium("gems", "coins", 5));
  EXPECT_EQ(controller->GetResourceAmount("gems"), 1);  // before the server answers
  EXPECT_EQ(controller->GetResourceAmount("coins"), 35);
  ASSERT_EQ(calls->sent.size(), 1u);
  EXPECT_EQ(calls->sent[0], (std::pair<std::string, int32_t>("coins", 5)));

  std::vector<int32_t> syncErrors;
  struct Listener {
    std::vector<int32_t>* codes;
    void On(const SyncErrorEvent& e) { codes->push_back(e.ErrorCode); }
  } listener{&syncErrors};
  // The connection is kept in a variable while events have to be heard. It is declared after the
  // listener, so it is destroyed before the object it points to.
  platform::Connection heard =
      container.Resolve<IMessageBusGlobalSubscriber>()->ConnectToGlobalBus<SyncErrorEvent>(&listener, &Listener::On);
  // The server's code 7 is not passed on; the event carries 0 for whichever code came back.
  calls->fail(7);
  EXPECT_EQ(syncErrors, (std::vector<int32_t>{0}));
  EXPECT_EQ(controller->GetResourceAmount("gems"), 1);  // not rolled back: the restart reloads it
}

TEST_F(UserProfileTest, SubscriptionsHearLaterLoginsUntilTheyAreEnded) {
  std::vector<int32_t> coins;
  std::vector<int32_t> ratings;
  const auto coinsHandle = controller->SubscribeLocal("coins", [&](const int32_t& v) { coins.push_back(v); });
  const auto eloHandle = controller->SubscribeElo([&](const int32_t& v) { ratings.push_back(v); });
  // An unknown resource gets handle 0 and is not stored, which is why the count below is 2 and not
  // 3.
  EXPECT_EQ(controller->SubscribeLocal("wood", [](const int32_t&) {}), 0u);
  EXPECT_EQ(controller->LocalSubscriptionCount(), 2u);

  // A later login populates the same record: only coins listed, the rating changed.
  ASSERT_TRUE(platform::serial::PopulateText(*user, R"({"resources": {"coins": 70}, "elo": 1200})").ok());
  // The first value of each list came at the moment of subscribing, the second from the later
  // populate. Coins went 30 to 70, and the rating went from its default 0 to 1200.
  EXPECT_EQ(coins, (std::vector<int32_t>{30, 70}));
  EXPECT_EQ(ratings, (std::vector<int32_t>{0, 1200}));
  // Gems were not in the second reply, and a resource that is not listed keeps its amount.
  EXPECT_EQ(controller->GetResourceAmount("gems"), 100);

  controller->UnSubscribeLocal(coinsHandle);
  // Coins do change to 71 here, but the ended subscription no longer hears it, so the list stays
  // at two entries.
  controller->AddResourceAmount("coins", 1);
  EXPECT_EQ(coins.size(), 2u);
  controller->UnSubscribeLocalAll();
  EXPECT_EQ(controller->LocalSubscriptionCount(), 0u);
  // The rating is set on the record directly, past the controller, to show that the connection
  // itself is gone and not merely the handle.
  user->elo.SetValue(5);
  EXPECT_EQ(ratings.size(), 2u);
  (void)eloHandle;
}

TEST_F(UserProfileTest, TheMainCharactersLevelAndTheIdentityGetters) {
  // No character is known yet, which gives -1. The level appears once an entry exists under the
  // prefix joined to the profile's id "u1".
  EXPECT_EQ(controller->GetUserCurrentLevel(), -1);
  characters->levels["MAIN_PLAYER-u1"] = 4;
  EXPECT_EQ(controller->GetUserCurrentLevel(), 4);
  EXPECT_EQ(controller->GetIdUser(), "u1");
  EXPECT_EQ(controller->GetSocialNetworkDataByName("gp"), nullptr);
  // Compares pointers: the view holds the very record that was shown, not a copy of it.
  EXPECT_EQ(controller->View()->Model, user);
}

TEST_F(UserProfileTest, TheFunnelIsNamedByTheProfilesNumberWithinTheNames) {
  FunnelSystemInstaller& installer = Make("Funnel").AddComponent<FunnelSystemInstaller>();
  installer._settings.funnelNames = {"A", "B"};
  // A child container, so the funnel system can find the user bound in the parent while its own
  // bindings stay apart.
  platform::di::Container funnels(&container);
  funnels.Install({&installer});
  funnels.Initialize();
  auto funnel = funnels.Resolve<IFunnelSystem>();
  // The interface and the class have to lead to one and the same object.
  EXPECT_EQ(funnels.Resolve<FunnelSystem>().get(), funnel.get());
  // The number is an index into the two names. -1 and 2 lie just outside on either side and mean
  // no funnel, with an empty name.
  const std::pair<int32_t, std::string> cases[] = {{-1, ""}, {0, "A"}, {1, "B"}, {2, ""}};
  for (const auto& [number, name] : cases) {
    // The number changes after the funnel system was resolved, so it has to be read on each call
    // and not remembered.
    user->funnel = number;
    EXPECT_EQ(funnel->HasFunnel(), !name.empty()) << number;
    EXPECT_EQ(funnel->FunnelId(), name) << number;
  }
}

// A settings type without an asset under the test root, for the cases where nothing can be loaded.
class MissingSettings : public ProjectWideSettings<MissingSettings> {
 public:
  static void Describe(platform::serial::Fields<MissingSettings>&) {}
};

TEST(ProjectWideSettingsTest, SettingsAssetsLoadByTheirTypesShortName) {
  // The root has to be set before the first GetSettings, which looks for its asset below it.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  EXPECT_EQ(ExampleSettings::GetRuntimeAssetPath(), "Settings/ExampleSettings");
  EXPECT_EQ(ExampleSettings::GetAssetPath(), "Assets/Resources/Settings/ExampleSettings.asset");
  auto settings = ExampleSettings::GetSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->_text, "An example of a project-wide settings asset");
  EXPECT_EQ(MissingSettings::GetSettings(), nullptr);
  MissingSettings missing;
  // This type brings no first-time setup of its own, and asking for one is misuse. ExampleSettings
  // below does have one, which clears its text.
  EXPECT_THROW(missing.SetupFirstTime(), platform::MisuseError);
  ExampleSettings example;
  example._text = "x";
  example.SetupFirstTime();
  EXPECT_EQ(example._text, "");
}

}  // namespace
}  // namespace framework
