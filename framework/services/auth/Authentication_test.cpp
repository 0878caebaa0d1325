/*
 * Checks the sign-in variants against scripted platform answers. Behaviours queued on the shared
 * sign-in object decide whether a request succeeds, fails or answers some frames late. SignIn
 * turns each callback into a line in `answers`, while in-memory preferences and a recording
 * analytics provider catch the side effects, so a test can compare whole sequences and notice a
 * missing, doubled or misplaced answer. The sign-in object outlives a test, hence the reset on
 * both sides of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/auth/AndroidAuthenticationSystem.h"
#include "platform/sdk/signin/PlatformSignIn.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

using platform::sdk::Behaviour;

// Records each design event as its name and service, for example "Success Game Center", and
// ignores other event kinds.
class DesignEvents : public IAnalyticsProvider {
 public:
  void Initialize(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void Resume() override {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override {
    // The service is the second of the three categories, "Social", service, "Authentication";
    // at(1) throws if an event has fewer than two.
    if (auto design = std::dynamic_pointer_cast<const DesignEvent>(event))
      lines.push_back(design->Name + " " + design->Categories.at(1));
    return true;
  }
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return true; }
  std::vector<std::string> lines;
};

class AuthenticationTest : public platform::testing::EngineTest {
 protected:
  AuthenticationTest() {
    platform::sdk::PlatformSignIn::Shared().Reset();
    // Member initializers run before this body, so `prefs` already exists here.
    platform::Preferences::SetCurrent(prefs);
  }
  ~AuthenticationTest() override { platform::sdk::PlatformSignIn::Shared().Reset(); }

  // Answers "ok:<id>" or "error:<text>" into `answers`, once per request.
  void SignIn(IAuthenticationSystem& system, const std::string& tag) {
    // Each callback carries its own copy of the tag, which tells overlapping requests apart in
    // `answers`.
    system.Authenticate([this, tag](const std::string& id) { answers.push_back(tag + " ok:" + id); },
                        [this, tag](const std::string& why) { answers.push_back(tag + " error:" + why); });
  }
  // The default of -1 separates "never written" from a stored 0.
  int Remembered() const { return prefs->GetInt(IAuthenticationSystem::HAS_BEEN_AUTHENTICATED, -1); }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::shared_ptr<DesignEvents> analytics = std::make_shared<DesignEvents>();
  std::vector<std::string> answers;
};

// The two variants part at the failure: Android's preference goes from 1 to 0, while on iOS it
// stays 1 through the failure and through SignOff, which does nothing there.
TEST_F(AuthenticationTest, EachVariantAnswersOnceAndKeepsThePreferenceByItsRule) {
  struct Case {
    const char* name;
    std::shared_ptr<IAuthenticationSystem> system;
    const char* social;
    int afterFailure;  // after a success, then a failure
    int afterSignOff;
  } cases[] = {
      {"android", std::make_shared<AndroidAuthenticationSystem>(analytics), "GooglePlay", 0, 0},
      {"ios", std::make_shared<IOsAuthenticationSystem>(analytics), "GameCenter", 1, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the sign-in object, preferences, answers and event lines, so leftovers of
    // the first would spoil the second.
    platform::sdk::PlatformSignIn::Shared().Reset();
    prefs->DeleteAll();
    answers.clear();
    analytics->lines.clear();
    EXPECT_EQ(c.system->SocialNetworkName(), c.social);
    auto& sdk = platform::sdk::PlatformSignIn::Shared();
    // Behaviours are used up in order: request "a" succeeds, request "b" is refused.
    sdk.behaviour.Then(Behaviour::Answer());
    sdk.behaviour.Then(Behaviour::Refuse("cancelled"));
    SignIn(*c.system, "a");
    EXPECT_EQ(Remembered(), 1);
    EXPECT_TRUE(c.system->IsAuthenticated());
    EXPECT_EQ(c.system->GetUserId(), platform::sdk::PlatformSignIn::DEFAULT_USER_ID);
    SignIn(*c.system, "b");
    EXPECT_EQ(Remembered(), c.afterFailure);
    c.system->SignOff();
    EXPECT_EQ(Remembered(), c.afterSignOff);
    EXPECT_TRUE(c.system->IsAuthenticated());  // the platform stays signed in
    EXPECT_EQ(answers, (std::vector<std::string>{std::string("a ok:") + platform::sdk::PlatformSignIn::DEFAULT_USER_ID,
                                                 "b error:cancelled"}));
    // The std::string makes this compare text; two const char* would compare addresses.
    const std::string service = c.name == std::string("android") ? "Google Play Game Services" : "Game Center";
    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"Success " + service, "Fail " + service}));
  }
}

TEST_F(AuthenticationTest, OverlappingRequestsEachGetTheirOwnAnswer) {
  AndroidAuthenticationSystem system(analytics);
  auto& sdk = platform::sdk::PlatformSignIn::Shared();
  // The first request answers after 3 frames, the second at once, so the answers arrive in reverse
  // order. Callbacks stored in the system instead of with their request would be overwritten by
  // the second call.
  sdk.behaviour.Then(Behaviour::Late(3));
  sdk.behaviour.Then(Behaviour::Fail("offline"));
  SignIn(system, "first");
  SignIn(system, "second");
  EXPECT_EQ(answers, (std::vector<std::string>{"second error:offline"}));
  Step(4);
  EXPECT_EQ(answers, (std::vector<std::string>{"second error:offline",
                                               std::string("first ok:") + platform::sdk::PlatformSignIn::DEFAULT_USER_ID}));
}

TEST_F(AuthenticationTest, ALateAnswerAfterTheSystemIsGoneIsDropped) {
  auto& sdk = platform::sdk::PlatformSignIn::Shared();
  // The system leaves its scope before the 2 frames are over. The answer still arrives during
  // Step(3), finds `_alive` expired and calls neither callback.
  sdk.behaviour.Then(Behaviour::Late(2));
  {
    AndroidAuthenticationSystem system(analytics);
    SignIn(system, "gone");
  }
  Step(3);
  EXPECT_TRUE(answers.empty());
}

TEST_F(AuthenticationTest, TheEditorSignsInOnlyWhenForced) {
  EditorAuthenticationSystem editor;
  SignIn(editor, "plain");
  EXPECT_FALSE(editor.IsAuthenticated());
  EXPECT_EQ(editor.GetUserId(), "");
  // A refused editor sign-in does not write the preference at all.
  EXPECT_EQ(Remembered(), -1);
  editor._forceEditorSocial = true;
  SignIn(editor, "forced");
  EXPECT_TRUE(editor.IsAuthenticated());
  EXPECT_EQ(Remembered(), 1);
  // SignOff ends the sign-in although the force flag stays true: IsAuthenticated needs both.
  editor.SignOff();
  EXPECT_FALSE(editor.IsAuthenticated());
  // No frame was stepped, so the editor answers inside Authenticate itself.
  EXPECT_EQ(answers, (std::vector<std::string>{std::string("plain error:") + EditorAuthenticationSystem::NOT_FORCED_ERROR,
                                               "forced ok:forcedSocialUserId000001"}));
}

}  // namespace
}  // namespace framework
