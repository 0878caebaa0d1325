#include "app/StandIns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/sdk/haptics/HapticFeedback.h"
#include "platform/sdk/mediation/MediationSdk.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/sdk/review/InAppReview.h"
#include "platform/sdk/store/DeviceStore.h"

namespace app {
namespace {

using platform::sdk::Behaviour;

class StandInsTest : public ::testing::Test {
 protected:
  StandInsTest() { Reset(); }
  ~StandInsTest() override {
    // The environment belongs to the whole process: left set, this value would reach the next
    // UseStandIns call.
    unsetenv("SNAKE_STAND_INS");
    Reset();
  }
  static void Reset() {
    platform::sdk::ConsentSdk::Shared().Reset();
    platform::sdk::AttributionSdk::Shared().Reset();
    platform::sdk::MediationSdk::Shared().Reset();
    platform::sdk::InAppReview::Shared().Reset();
    // Only the default behaviour goes back here; the haptic calls recorded so far stay.
    platform::sdk::HapticFeedback::Shared().behaviour.SetDefault(Behaviour::Answer());
    platform::sdk::LocalNotificationFacility::Shared().permission.SetDefault(Behaviour::Answer());
    // A DeviceStore takes its starting defaults from this shared choice, so resetting it affects
    // stores made afterwards.
    auto& store = platform::sdk::DeviceStore::Chosen();
    for (auto* behaviour : {&store.services, &store.initialization, &store.purchase})
      behaviour->SetDefault(Behaviour::Answer());
  }
};

TEST_F(StandInsTest, TheAssetThenTheEnvironmentChooseEachStandInsAnswers) {
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  // A bare name reaches each part (consent's update and form), while a dotted one leaves its
  // siblings alone: the interstitial's show changes, the rewarded one's does not.
  setenv("SNAKE_STAND_INS", "consent=never,attribution.conversion=late:5,mediation.interstitial.show=never,review.launch=fail",
         1);
  std::string why;
  ASSERT_TRUE(UseStandIns(why)) << why;
  auto& consent = platform::sdk::ConsentSdk::Shared();
  auto& attribution = platform::sdk::AttributionSdk::Shared();
  EXPECT_EQ(consent.update.Default(), Behaviour::Never());
  EXPECT_EQ(consent.form.Default(), Behaviour::Never());
  EXPECT_EQ(attribution.conversion.Default(), Behaviour::Late(5));
  EXPECT_EQ(attribution.behaviour.Default(), Behaviour::Answer()) << "the asset's answer for the rest";
  auto& mediation = platform::sdk::MediationSdk::Shared();
  EXPECT_EQ(mediation.Script(platform::sdk::MediationFormat::Interstitial).show.Default(), Behaviour::Never());
  EXPECT_EQ(mediation.Script(platform::sdk::MediationFormat::Rewarded).show.Default(), Behaviour::Answer());
  EXPECT_EQ(platform::sdk::InAppReview::Shared().launch.Default().kind, Behaviour::Kind::Fail);
  EXPECT_EQ(platform::sdk::InAppReview::Shared().request.Default(), Behaviour::Answer());

  // The store is made later, by its installer: it starts from the choice.
  ASSERT_TRUE(ApplyStandInChoice({{"store", Behaviour::Late(2)}, {"store.purchase", Behaviour::Never()}}, why));
  // Must be constructed after the choice is applied, since it picks up its defaults then.
  platform::sdk::DeviceStore store({}, {}, "key");  // never initialized: no data folder needed
  EXPECT_EQ(store.services.Default(), Behaviour::Late(2));
  EXPECT_EQ(store.initialization.Default(), Behaviour::Late(2));
  // No behaviour was set for this product, so it answers with the "store.purchase" default, not
  // the Late(2) of "store".
  EXPECT_EQ(store.Script("gems_100").Default(), Behaviour::Never());

  // A device that does not vibrate; a player who allows no notifications.
  ASSERT_TRUE(ApplyStandInChoice({{"haptics", Behaviour::Never()}, {"notifications", Behaviour::Refuse()}}, why));
  auto& haptics = platform::sdk::HapticFeedback::Shared();
  // Earlier calls may still be recorded on the shared object, and the checks below count from
  // zero.
  haptics.calls.Clear();
  haptics.Perform(platform::sdk::HapticFeedback::LONG_PRESS);
  ASSERT_EQ(haptics.calls.Calls().size(), 1u);
  EXPECT_EQ(haptics.calls.Calls()[0].Field("felt"), "false");
  EXPECT_EQ(platform::sdk::LocalNotificationFacility::Shared().permission.Default().kind, Behaviour::Kind::Refuse);

  // A part of a name after the whole name, whatever order they came in.
  platform::sdk::StandInChoice choice{{"consent.form", Behaviour::Refuse()}, {"consent", Behaviour::Fail()}};
  // Applied in the order given, "consent" would come last and turn the form's Refuse into Fail.
  ASSERT_TRUE(ApplyStandInChoice(choice, why));
  EXPECT_EQ(consent.update.Default(), Behaviour::Fail());
  EXPECT_EQ(consent.form.Default(), Behaviour::Refuse());
}

TEST_F(StandInsTest, AnUnknownNameOrBehaviourIsRefusedWithTheReasonAndSetsNothing) {
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  std::string why;
  // The known name comes first on purpose: setting defaults while still checking names would leave
  // consent at Never.
  EXPECT_FALSE(ApplyStandInChoice({{"consent", Behaviour::Never()}, {"telepathy", Behaviour::Fail()}}, why));
  EXPECT_NE(why.find("unknown stand-in 'telepathy'"), std::string::npos) << why;
  EXPECT_EQ(platform::sdk::ConsentSdk::Shared().update.Default(), Behaviour::Answer());
  setenv("SNAKE_STAND_INS", "consent=sometimes", 1);
  EXPECT_FALSE(UseStandIns(why));
  // The reason names the variable, which tells a bad environment value from a bad asset.
  EXPECT_NE(why.find("SNAKE_STAND_INS"), std::string::npos) << why;
  EXPECT_NE(StandInNames().size(), 0u);
}

}  // namespace
}  // namespace app
