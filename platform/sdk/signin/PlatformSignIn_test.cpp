/*
 * Takes the sign-in service through its scripted outcomes and checks the one-time server codes.
 * Outcomes queued with Then are used up in order, after which the default answer applies. The
 * service is shared by the process, so the fixture resets it before and after each test.
 */
#include "platform/sdk/signin/PlatformSignIn.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/engine/Engine.h"

namespace platform::sdk {
namespace {

class PlatformSignInTest : public ::testing::Test {
 protected:
  PlatformSignInTest() { signIn.Reset(); }
  ~PlatformSignInTest() override { signIn.Reset(); }

  // Fits only outcomes that are answered before the call returns or not at all: the callback
  // refers to a local that is gone afterwards. "none" means that no answer came.
  std::string Authenticate() {
    std::string answer = "none";
    signIn.Authenticate([&](bool ok, const std::string& info) { answer = (ok ? "ok:" : "error:") + info; });
    return answer;
  }

  PlatformSignIn& signIn = PlatformSignIn::Shared();
};

TEST_F(PlatformSignInTest, SignedInFailedCancelledOrUnanswered) {
  signIn.SetUserId("g-42");
  signIn.behaviour.Then(Behaviour::Fail("network"));
  signIn.behaviour.Then(Behaviour::Refuse("cancelled"));
  signIn.behaviour.Then(Behaviour::Never());
  EXPECT_EQ(Authenticate(), "error:network");
  EXPECT_EQ(Authenticate(), "error:cancelled");
  EXPECT_EQ(Authenticate(), "none");
  EXPECT_FALSE(signIn.IsAuthenticated());
  EXPECT_EQ(signIn.UserId(), "");
  // The three queued outcomes are used up, so the default answer signs the player in.
  EXPECT_EQ(Authenticate(), "ok:g-42");
  EXPECT_TRUE(signIn.IsAuthenticated());
  EXPECT_EQ(signIn.UserId(), "g-42");
}

TEST_F(PlatformSignInTest, ALateSignInAnswersOnTheMainThreadFramesLater) {
  Engine engine;
  signIn.behaviour.Then(Behaviour::Late(2));
  std::string answer = "none";
  // Written out here because the callback runs in a later frame and needs a variable that is still
  // alive then.
  signIn.Authenticate([&](bool ok, const std::string& info) { answer = (ok ? "ok:" : "error:") + info; });
  engine.Frame(0.1f);
  EXPECT_EQ(answer, "none");
  EXPECT_FALSE(signIn.IsAuthenticated());
  engine.Frame(0.1f);
  EXPECT_EQ(answer, std::string("ok:") + PlatformSignIn::DEFAULT_USER_ID);
}

TEST_F(PlatformSignInTest, AServerAuthCodeRedeemsOnceForItsPlayerFromAnyThread) {
  EXPECT_EQ(signIn.ServerAuthCode(), "") << "no code while signed out";
  signIn.SetUserId("g-7");
  Authenticate();
  const std::string code = signIn.ServerAuthCode();
  ASSERT_EQ(code.size(), 32u);
  EXPECT_NE(signIn.ServerAuthCode(), code);
  std::optional<std::string> first, second;
  // The join below orders the thread's writes before the checks that read them.
  std::thread server([&] {
    first = signIn.RedeemServerAuthCode(code);
    second = signIn.RedeemServerAuthCode(code);
  });
  server.join();
  EXPECT_EQ(first, "g-7");
  EXPECT_EQ(second, std::nullopt);
  EXPECT_EQ(signIn.RedeemServerAuthCode("0123456789abcdef0123456789abcdef"), std::nullopt);
}

}  // namespace
}  // namespace platform::sdk
