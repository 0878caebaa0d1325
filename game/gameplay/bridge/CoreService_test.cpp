#include "game/gameplay/bridge/CoreService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/UserModel.h"
#include "game/gameplay/bridge/BridgeComponents.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "framework/services/help/HelpshiftSystem.h"
#include "game/meta/ranking/DIRankingInstaller.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/net/NetworkClock.h"
#include "platform/system/Preferences.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

class CoreServiceTest : public platform::testing::EngineTest {
 protected:
  CoreServiceTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Preferences::SetCurrent(prefs);
    framework::RegisterKernelComponents();
    RegisterBridgeComponents();
    RegisterRankingComponents();  // the game's controller, which the core scene names
    engine.RegisterScene("Snake - Menu", [](platform::Scene& s) { s.CreateObject("Menu"); });
    engine.LoadScene("Snake - Menu");
  }
  ~CoreServiceTest() override {
    platform::di::ProjectContext::Reset();
    platform::Instance<CoreService>::ResetForTests();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  }
  CoreService& AddService() {
    engine.BeginBatch();
    CoreService& service = Make("CoreService").AddComponent<CoreService>();
    engine.EndBatch();
    return service;
  }

  // Frames of dt with as much network time between them: a device whose frames keep pace
  // with its clock.
  void Run(float seconds, float dt = 0.25f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      platform::net::NetworkClock::AdvanceForTests(dt);
      Step(1, dt);
    }
  }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
};

TEST_F(CoreServiceTest, LoadsTheCoreSceneOnceBesideTheMenuAndTurnsReady) {
  platform::UseAssetScenes(engine);
  platform::testing::LogCapture log;
  CoreService& service = CoreService::Instance();
  EXPECT_EQ(&CoreService::Instance(), &service);
  EXPECT_FALSE(service.Ready());
  EXPECT_FALSE(service.LoggedIn());
  EXPECT_EQ(service.Resolve<framework::IMessageBus>(), nullptr);
  Step();
  AddService();  // a second one in the same scene gives way to the first
  int frames = 0;
  while (!service.Ready() && frames < 10) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(service.Ready()) << log.Dump();
  int cores = 0;
  for (platform::Scene* scene : engine.LoadedScenes()) cores += scene->Name() == "Snake - Core";
  EXPECT_EQ(cores, 1);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Snake - Menu");
  EXPECT_NE(std::dynamic_pointer_cast<PelloryGameStaticModel>(service.Resolve<framework::IGameStaticModel>()), nullptr);
  EXPECT_NE(service.Resolve<framework::Kernel>(), nullptr);
  EXPECT_EQ(service.Resolve<std::string>(), nullptr);  // not bound
  Step();  // the core-scene routine then installs the support chat's bindings
  EXPECT_NE(service.Resolve<framework::IHelpSystem>(), nullptr);
  EXPECT_NE(service.Resolve<framework::IHelpProviderService>(), nullptr);
  EXPECT_FALSE(service.LoggedIn());
  EXPECT_TRUE(log.Contains("#Tasks# InitControllers completed."));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, ""));

  // Offline: the boot's registration failed; the game's loop tries again a minute in.
  log.Clear();
  Run(61.0f);
  EXPECT_EQ(service.LoginAttempts(), 1);
  EXPECT_TRUE(log.Contains("#Server# User/Register not sent"));
}

// The server as the loop sees it: answers when the test says so, or never.
class ScriptedUserCalls : public framework::ICallUserController {
 public:
  std::vector<std::string> sent;
  Completed completed;
  Failed failed;
  int open = 0;      // calls sent and not answered
  int maxOpen = 0;
  void Register(Completed c, Failed f, const std::optional<framework::GeoIpResult>&) override { Keep("Register", c, f); }
  void Login(Completed c, Failed f, const std::optional<framework::GeoIpResult>&) override { Keep("Login", c, f); }
  void Answer(bool ok) {
    --open;
    if (ok) completed();
    else failed(1, 7);
  }
  void Forget() { --open; }  // a call whose answer never comes

 private:
  void Keep(const char* what, Completed& c, Failed& f) {
    sent.push_back(what);
    completed = std::move(c);
    failed = std::move(f);
    maxOpen = std::max(maxOpen, ++open);
  }
};

class LoginLoopTest : public CoreServiceTest {
 protected:
  LoginLoopTest() {
    platform::di::MethodInstaller fakes([this](platform::di::Container& c) {
      c.Bind<framework::ICallUserController>().FromInstance(calls);
      c.BindInterfacesAndSelfTo<PelloryGameStaticModel>().AsSingle();
      c.Bind<framework::UserModel>().FromInstance(user);
    });
    platform::di::ProjectContext::Create({&fakes});
  }
  size_t SentAfter(float seconds) {
    Run(seconds);
    return calls->sent.size();
  }

  std::shared_ptr<ScriptedUserCalls> calls = std::make_shared<ScriptedUserCalls>();
  std::shared_ptr<framework::UserModel> user = std::make_shared<framework::UserModel>();
};

TEST_F(LoginLoopTest, TriesOnceAMinuteAfterAFailureAndAfterASilentAttemptUntilLoggedIn) {
  CoreService& service = AddService();
  EXPECT_TRUE(service.Ready());
  EXPECT_EQ(SentAfter(59.5f), 0u);
  EXPECT_EQ(SentAfter(1.0f), 1u);
  EXPECT_EQ(calls->sent.back(), "Register");  // no local user id yet

  // No answer: nothing more while it is open, then it is given up and the next one comes.
  EXPECT_EQ(SentAfter(119.0f), 1u);
  calls->Forget();
  EXPECT_EQ(SentAfter(2.0f), 2u);

  // A failure ends the attempt at once; the next follows a minute later, as a login now.
  prefs->SetString("lpid", "u7");
  calls->Answer(false);
  EXPECT_EQ(SentAfter(59.0f), 2u);
  EXPECT_EQ(SentAfter(1.5f), 3u);
  EXPECT_EQ(calls->sent.back(), "Login");
  EXPECT_EQ(calls->maxOpen, 1);

  // Logged in: no request however long the game runs; a lost login starts the loop again.
  user->id_user = "u7";
  calls->Answer(true);
  EXPECT_TRUE(service.LoggedIn());
  EXPECT_EQ(SentAfter(600.0f), 3u);
  {
    platform::testing::AllocationCounter counter;
    Step(60);  // the loop waits frame by frame
    EXPECT_EQ(counter.Count(), 0u);
  }
  user->id_user.clear();
  EXPECT_EQ(SentAfter(1.0f), 4u);
}

TEST_F(LoginLoopTest, AFastGameClockNeitherStartsNorGivesUpAnAttemptBeforeTheNetworkTimePasses) {
  AddService();
  StepSeconds(600.0f, 0.25f);  // a headless run: game time races, network time stands
  EXPECT_TRUE(calls->sent.empty());
  EXPECT_EQ(SentAfter(60.5f), 1u);
  StepSeconds(600.0f, 0.25f);  // the reply is late: the attempt stays open
  EXPECT_EQ(SentAfter(59.0f), 1u);
  EXPECT_EQ(calls->maxOpen, 1);
}

}  // namespace
}  // namespace game
