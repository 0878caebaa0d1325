// The push token against the reference server: when a delivered token is uploaded and
// what the answer leaves behind, registration once per component, and the start-up step
// completing whatever the dependency check does.
#include <gtest/gtest.h>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/server/account/AccountCalls.h"
#include "framework/server/testing/ServerFixture.h"
#include "framework/services/push/FirebaseMessagingController.h"
#include "framework/services/push/PushTokenClient.h"
#include "platform/di/Container.h"
#include "platform/sdk/appanalytics/AppAnalyticsSdk.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

using platform::sdk::Behaviour;
using platform::sdk::PushMessaging;

// Reports a failure that prints the whole text without ending the test, so every log line gets
// checked.
#define ADD_FAILURE_IF_HAS(text, what) if ((text).find(what) != std::string::npos) ADD_FAILURE() << (text)

class PushTest : public testing::ServerFixture {
 protected:
  PushTest() {
    // Preferences, the push service, analytics and the ready flag belong to the process, so each
    // test begins by resetting what an earlier one may have left in them.
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    PushMessaging::Shared().Reset();
    platform::sdk::AppAnalyticsSdk::Shared().Reset();
    FirebaseMessagingController::ResetForTests();
    Game();
    Build();
    Settings().SetSession(server.OpenSession("u1"));
    // Has to be set before Controller() injects, because the controller copies the version at that
    // point.
    Container().Resolve<GameSettings>()->APP_VERSION = 2.5f;
  }
  ~PushTest() override { PushMessaging::Shared().Reset(); }

  // Built on first use, so a test that never asks for it has no controller listening. The engine
  // owns the component and the pointer is not cleared, so don't call this again once the object
  // has been destroyed.
  FirebaseMessagingController& Controller() {
    if (!_controller) {
      auto& object = Make("Firebase");
      _controller = &object.AddComponent<FirebaseMessagingController>();
      _controller->Inject(Container());
    }
    return *_controller;
  }
  std::vector<testing::ServerRequest> Uploads() const {
    std::vector<testing::ServerRequest> out;
    for (auto& r : server.Requests())
      if (r.command == CallUserUpdateToken::COMMAND) out.push_back(r);
    return out;
  }
  // Waits for `expected` uploads to reach the server and for each one's answer.
  bool SettleUploads(size_t expected) {
    // Seeing the request is not enough: the preferences are written only when the answer arrives,
    // so an accepted or a refused answer is counted as well. The number is a total since the last
    // clear. With 0 there is nothing to wait for, and only the extra steps run.
    const bool reached = expected == 0 || StepUntil([&] {
      return Uploads().size() >= expected && events.Count("ok " + std::string(CallUserUpdateToken::COMMAND)) +
                                                     events.Count("server-error " + std::string(CallUserUpdateToken::COMMAND)) >=
                                                 expected;
    }, 5);
    Step(5);  // any further upload
    return reached;
  }
  platform::IPreferences& Prefs() { return platform::Preferences::Current(); }

 private:
  FirebaseMessagingController* _controller = nullptr;
};

TEST_F(PushTest, ATokenIsUploadedWhenTheServerDoesNotHoldItForThisVersion) {
  // A row gives what is stored beforehand, the token delivered, and what must be stored once the
  // answer is in. The client runs as version 2.5 in all of them.
  struct Row {
    const char* name;
    const char* stored;  // nullptr: none
    float storedVersion;
    const char* delivered;
    bool refused;
    bool uploads;
    const char* lastAfter;  // nullptr: none
    float versionAfter;
  };
  // In "new version" the token is unchanged but 2.0 differs from 2.5, so it is uploaded and 2.5 is
  // stored. In "failed" the refusal removes the token only, which is why the version is still 2.0
  // afterwards.
  const Row rows[] = {
      {"first", nullptr, -1, "token-AAAA", false, true, "token-AAAA", 2.5f},
      {"same", "token-AAAA", 2.5f, "token-AAAA", false, false, "token-AAAA", 2.5f},
      {"rotated", "token-AAAA", 2.5f, "token-BBBB", false, true, "token-BBBB", 2.5f},
      {"new version", "token-AAAA", 2.0f, "token-AAAA", false, true, "token-AAAA", 2.5f},
      {"failed", "token-AAAA", 2.0f, "token-CCCC", true, true, nullptr, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Prefs().DeleteAll();
    if (row.stored) Prefs().SetString(PushTokenClient::LAST_TOKEN_KEY, row.stored);
    // For "first" this writes -1, the same value NeedsUpload assumes when no version is stored.
    Prefs().SetFloat(PushTokenClient::LAST_TOKEN_VERSION, row.storedVersion);
    server.ClearRequests();
    events.Clear();
    if (row.refused) server.AddFault(std::string(CallUserUpdateToken::COMMAND), testing::Fault::Refuse(1));
    // A bare client without the service: the token is handed to it directly, so the row tests the
    // upload rule apart from registration.
    PushTokenClient client("#test# ", false);
    client.SetCalls(Container().Resolve<CallFactory>());
    client.SetAppVersion(2.5f);
    client.OnTokenReceived(row.delivered);
    // The result is not needed here, because the exact count asserted next fails if the upload did
    // not come.
    SettleUploads(row.uploads ? 1 : 0);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), row.uploads ? 1u : 0u);
    if (row.uploads) {
      EXPECT_EQ(uploads[0].parameters.value("token", ""), row.delivered);
      EXPECT_EQ(uploads[0].parameters.value("language", ""), platform::Application::SystemLanguage());
    }
    EXPECT_EQ(Prefs().HasKey(PushTokenClient::LAST_TOKEN_KEY), row.lastAfter != nullptr);
    if (row.lastAfter) {
      EXPECT_EQ(Prefs().GetString(PushTokenClient::LAST_TOKEN_KEY), row.lastAfter);
    }
    EXPECT_FLOAT_EQ(Prefs().GetFloat(PushTokenClient::LAST_TOKEN_VERSION, -1), row.versionAfter);
    // The full token must not appear in any log line; the next check requires the shortened form
    // instead.
    for (const auto& line : log.Lines()) ADD_FAILURE_IF_HAS(line.text, row.delivered);
    EXPECT_TRUE(log.Contains(std::string("#test# Received Registration Token: ") + platform::sdk::TokenTail(row.delivered)));
  }
}

TEST_F(PushTest, LoginsRegisterOnceAndAFailedRegistrationIsTriedAgainAtTheNextOne) {
  auto& push = PushMessaging::Shared();
  // Set before any handler exists, so the successful registration delivers it at once and causes
  // the first upload.
  push.SetToken("device-token-7788");
  Controller().Initialize([] {});
  // Makes the next registration attempt throw. Initialize does not register by itself, so it is
  // the first login that meets the failure.
  push.registration.Then(Behaviour::Fail("no play services"));
  Bus().Notify(LoginOkEvent{});
  EXPECT_FALSE(Controller().Registered());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "#firebase# Error while initializing firebase service: no play services"));
  Bus().Notify(LoginOkEvent{});
  // Finds the client already registered by the login before it, so it adds no handler and causes
  // no second upload.
  Bus().Notify(EventRequestToken{});
  EXPECT_TRUE(Controller().Registered());
  EXPECT_EQ(push.calls.Count("AddTokenReceived"), 2u);  // the failed one, then one
  ASSERT_TRUE(SettleUploads(1));
  EXPECT_EQ(Uploads().size(), 1u);
  EXPECT_EQ(Prefs().GetString(PushTokenClient::LAST_TOKEN_KEY), "device-token-7788");

  push.SetToken("device-token-9900");  // a rotation reaches the registered handler
  ASSERT_TRUE(SettleUploads(2));
  EXPECT_EQ(Prefs().GetString(PushTokenClient::LAST_TOKEN_KEY), "device-token-9900");

  push.Deliver({"sender-1", {}});
  EXPECT_TRUE(log.Contains("#firebase# Received a new message from: sender-1"));
  // Destroying the object runs the controller's teardown. The token set next then has no handler
  // to reach, and the count stays at 2.
  Controller().Owner().GetEngine().DestroyNow(Controller().Owner());
  push.SetToken("device-token-1122");
  Step(30);
  EXPECT_EQ(Uploads().size(), 2u) << "the handlers end with the controller";
}

TEST_F(PushTest, TheStartUpGoesOnOnceWhateverTheDependencyCheckDoes) {
  // The limit is 5 seconds of real time. Rows answered at once step 1 second, the other two step 8
  // so that the timeout passes.
  struct Row {
    const char* name;
    Behaviour check;
    float stepSeconds;
    bool analytics;
    const char* error;
  };
  const Row rows[] = {
      {"available", Behaviour::Answer(), 1, true, nullptr},
      {"missing", Behaviour::Refuse(), 1, false, "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"late past the limit", Behaviour::Late(420), 8, true, nullptr},
      {"never", Behaviour::Never(), 8, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::sdk::AppAnalyticsSdk::Shared().Reset();
    PushMessaging::Shared().dependencies.Then(row.check);
    auto& object = Make(row.name);
    auto& controller = object.AddComponent<FirebaseMessagingController>();
    controller.Inject(Container());
    int nexts = 0;
    double at = -1;
    controller.Initialize([&] {
      ++nexts;
      at = engine.GetTimeState().realtimeSinceStartup;
    });
    const double start = engine.GetTimeState().realtimeSinceStartup;
    StepSeconds(row.stepSeconds);
    // In the late row both the timeout and the answer reach Next, and the continuation must still
    // have run only once.
    EXPECT_EQ(nexts, 1);
    // Only these rows are released by the timeout, so only they must show a wait of about 5
    // seconds.
    if (row.check.kind == Behaviour::Kind::Late || row.check.kind == Behaviour::Kind::Never) {
      EXPECT_NEAR(at - start, FirebaseMessagingController::DEPENDENCY_TIMEOUT_SECONDS, 0.1);
    }
    EXPECT_EQ(platform::sdk::AppAnalyticsSdk::Shared().calls.Count("LogEvent"), row.analytics ? 1u : 0u);
    EXPECT_EQ(platform::sdk::AppAnalyticsSdk::Shared().calls.Count("SetUserId"), row.analytics ? 1u : 0u);
    if (row.error) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Error, row.error));
    }
    EXPECT_TRUE(object.IsPersistent());
    // Initialize made the object persistent, so it is removed by hand to keep its controller out
    // of the next row.
    engine.DestroyNow(object);
  }
}

}  // namespace
}  // namespace framework
