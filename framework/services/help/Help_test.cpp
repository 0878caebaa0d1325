// The help system over the support-chat stand-in: the maps it is installed and opened
// with, the anonymous login, the push token and the push filter.
#include <gtest/gtest.h>

#include "framework/kernel/data/UserModel.h"
#include "framework/services/help/HelpshiftSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/sdk/supportchat/SupportChatSdk.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::serial::Json;
using platform::sdk::SupportChatSdk;

// Gives each test empty in-memory preferences and a container holding one user. The chat SDK and
// the push service are process-wide, so they are reset both before and after a test to keep
// recorded calls and tokens from leaking into the next.
class HelpTest : public platform::testing::EngineTest {
 protected:
  HelpTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    sdk.Reset();
    platform::sdk::PushMessaging::Shared().Reset();
    // A recognisable value that the login test can search for in the recorded calls.
    user->id_user = "user-secret-id";
    container.Bind<UserModel>().FromInstance(user);
  }
  ~HelpTest() override {
    sdk.Reset();
    platform::sdk::PushMessaging::Shared().Reset();
  }
  // Resolving the help system also creates and initializes its provider, which installs the SDK
  // and logs in once. Tests that count calls must therefore clear the log afterwards or allow for
  // that first round.
  std::shared_ptr<IHelpSystem> Help() {
    HelpshiftCoreInstaller::Install(container);
    HelpshiftCoreInstaller::Install(container);  // again keeps the bindings
    return container.Resolve<IHelpSystem>();
  }
  // The call log keeps the configuration as text; parsing it lets tests compare values instead of
  // formatting.
  static Json Config(const platform::sdk::SdkCall& call) { return Json::parse(call.Field("config")); }

  SupportChatSdk& sdk = SupportChatSdk::Shared();
  std::shared_ptr<UserModel> user = std::make_shared<UserModel>();
  platform::di::Container container;
};

TEST_F(HelpTest, EachScreenInstallsAndLogsInAgainWithTheAssetsMaps) {
  auto help = Help();
  // Drops the calls made while the provider was initialized. What remains is two openings of the
  // questions plus one conversation, hence three installs and three logins.
  sdk.calls.Clear();
  help->ShowFAQS();
  help->ShowFAQS();
  help->ShowConversation();
  EXPECT_EQ(sdk.calls.Count("Install"), 3u);
  EXPECT_EQ(sdk.calls.Count("Login"), 3u);
  EXPECT_EQ(sdk.calls.Count("ShowFAQs"), 2u);
  ASSERT_EQ(sdk.calls.Count("ShowConversation"), 1u);

  const auto install = sdk.calls.Of("Install")[0];
  EXPECT_EQ(install.Field("appId"), "snake_platform_android");
  EXPECT_EQ(install.Field("domain"), "snake.support.local");
  // The logging entry follows the build the test runs in, so the expectation holds in debug and
  // release alike. The orientation is the number 1, the portrait value.
  const Json expectedInstall = {{"enableInAppNotification", "yes"},
                                {"enableLogging", platform::Application::IsDebugBuild() ? "yes" : "no"},
                                {"screenOrientation", 1},
                                {"supportedFileFormats", {"token"}}};
  EXPECT_EQ(Config(install), expectedInstall);
  const Json expectedScreen = {{"enableContactUs", "after_viewing_faqs"},
                               {"gotoConversationAfterContactUs", "no"},
                               {"requireEmail", "no"},
                               {"hideNameAndEmail", "no"},
                               {"enableFullPrivacy", "no"},
                               {"showSearchOnNewConversation", "no"},
                               {"showConversationResolutionQuestion", "yes"},
                               {"enableTypingIndicator", "yes"},
                               {"showConversationInfoScreen", "yes"}};
  EXPECT_EQ(Config(sdk.calls.Of("ShowConversation")[0]), expectedScreen);
  // Index 1 is the second opening, which shows that a repeated call passes the full map again.
  EXPECT_EQ(Config(sdk.calls.Of("ShowFAQs")[1]), expectedScreen);

  // The chat gets no identity it cannot verify: no user id, no name.
  for (const auto& login : sdk.calls.Of("Login")) EXPECT_EQ(login.Field("user"), "{}");
  // Searches each field of each recorded call, not just the logins, so the id would also be
  // noticed in an install or screen map.
  for (const auto& call : sdk.calls.Calls())
    for (const auto& [key, value] : call.fields) EXPECT_EQ(value.find("user-secret-id"), std::string::npos) << key;
}

TEST_F(HelpTest, LoggingStaysOffOutsideDebugBuildsAndASectionOpensOnItsOwn) {
  // Built directly, without the asset, so the checks start from the defaults written in the class,
  // where logging is yes.
  HelpshiftSettings settings;
  EXPECT_EQ(settings.MapInstallConfig(false)["enableLogging"], "no");
  EXPECT_EQ(settings.MapInstallConfig(true)["enableLogging"], "yes");
  // The setting and the build must both agree: with the option at no, even a debug build gets no.
  settings.enableLogging = HELPSHIFT_SETTINGS_YES_NO::no;
  EXPECT_EQ(settings.MapInstallConfig(true)["enableLogging"], "no");
  settings.enableContactUs = HELPSHIFT_SETTINGS_CONTACT_US_OPTIONS::after_marking_answer_unhelpful;
  EXPECT_EQ(settings.MapFlowConfig()["enableContactUs"], "after_marking_answer_unhelpful");

  HelpshiftCoreInstaller::Install(container);
  // The section overload belongs to the concrete provider and not to the interface, hence the
  // cast.
  auto provider = std::dynamic_pointer_cast<HelpshiftProvider>(container.Resolve<IHelpProviderService>());
  ASSERT_TRUE(provider);
  provider->ShowFAQS("billing");
  ASSERT_EQ(sdk.calls.Count("ShowFAQSection"), 1u);
  EXPECT_EQ(sdk.calls.Of("ShowFAQSection")[0].Field("section"), "billing");
  // A section opens in place of the full list, not in addition to it.
  EXPECT_EQ(sdk.calls.Count("ShowFAQs"), 0u);
}

TEST_F(HelpTest, TheStoredTokenAndTheChatsOwnPushMessagesReachTheSdk) {
  auto& push = platform::sdk::PushMessaging::Shared();
  // Set before the provider exists and never written to the preferences, so the single
  // registration below can only come from the push service handing its token to the new
  // subscriber.
  push.SetToken("push-token-5566");
  auto help = Help();
  // No stored token: the configuration registers none; the service's delivery does.
  EXPECT_EQ(sdk.calls.Count("RegisterPushToken"), 1u);
  // The preference is read on each opening of a screen, so a token stored after initialization is
  // picked up by the next one.
  platform::Preferences::Current().SetString("last_token", "stored-token-1234");
  sdk.calls.Clear();
  help->ShowFAQS();
  ASSERT_EQ(sdk.calls.Count("RegisterPushToken"), 1u);
  // The call log shows only the last four characters of a token.
  EXPECT_EQ(sdk.calls.Of("RegisterPushToken")[0].Field("token"), "…1234");

  // The three cases are a message marked for the chat, one with no origin and one with another
  // origin; only the first may be handed on.
  struct Case {
    std::map<std::string, std::string> data;
    bool handed;
  } cases[] = {
      {{{"origin", "helpshift"}, {"issue", "7"}}, true},
      {{{"issue", "7"}}, false},
      {{{"origin", "marketing"}}, false},
  };
  for (const auto& c : cases) {
    // Clearing inside the loop makes the count belong to one message, otherwise the first case's
    // call would still be counted in the second.
    sdk.calls.Clear();
    push.Deliver({"sender", c.data});
    ASSERT_EQ(sdk.calls.Count("HandlePush"), c.handed ? 1u : 0u);
    if (c.handed) {
      // The origin entry is passed along with the rest; the filter reads it but does not strip it.
      EXPECT_EQ(Json::parse(sdk.calls.Of("HandlePush")[0].Field("data")), Json({{"issue", "7"}, {"origin", "helpshift"}}));
    }
  }
}

TEST_F(HelpTest, TheSdksNotificationsAreLogged) {
  platform::testing::LogCapture log;
  // The listener that writes these lines is added while the provider is initialized, so the help
  // system has to be resolved before an event is raised.
  auto help = Help();
  help->ShowFAQS();
  sdk.Raise(SupportChatSdk::Event::SessionBegan, "hi");
  sdk.Raise(SupportChatSdk::Event::UnreadMessagesCount, "2");
  sdk.Raise(SupportChatSdk::Event::ConversationEnded);
  EXPECT_TRUE(log.Contains("#helpshift# session began with message: hi"));
  EXPECT_TRUE(log.Contains("#helpshift# unread messages count: 2"));
  EXPECT_TRUE(log.Contains("#helpshift# conversation ended"));
}

// Both calls throw instead of doing nothing, so binding the dummy by mistake shows up at the first
// opening.
TEST(HelpDummyProvider, BothScreensAreNotImplemented) {
  DummyProviderService dummy;
  EXPECT_THROW(dummy.ShowFAQS(), platform::MisuseError);
  EXPECT_THROW(dummy.ShowConversation(), platform::MisuseError);
}

}  // namespace
}  // namespace framework
