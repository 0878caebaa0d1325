// Achievements over the game service's stand-in: the guards, the two platforms' progress,
// and the unlock that follows progress reaching 100 %.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/bus/MessageBus.h"
#include "framework/services/social/AchievementSystem.h"
#include "platform/core/Connection.h"
#include "platform/di/Container.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

using platform::sdk::Behaviour;
using platform::sdk::PlatformSignIn;

// Turns each event into one line of text, so a single comparison checks the kind, the ids and the
// order of what was posted.
struct Heard {
  void Unlocked(const social::AchievementUnlockedEvent& e) { lines.push_back("unlocked " + e.Id + " " + e.NativeId); }
  void Progress(const social::AchievementProgressUpdatedEvent& e) {
    lines.push_back("progress " + e.Id + " " + std::to_string(e.ProgressDelta));
  }
  std::vector<std::string> lines;
};

// Knows two ids; any other name, the empty one included, comes back unmapped.
struct Map : IAchievementsContainer {
  std::string GetAchivementNativeId(const std::string& name) const override {
    return name == "FIRST_WIN" ? "native-win" : name == "HUNDRED_APPLES" ? "native-apples" : "";
  }
};

class AchievementsTest : public platform::testing::EngineTest {
 protected:
  AchievementsTest() {
    // The service is shared by the whole process, so it is cleared here and in the destructor to
    // keep sign-in, scripted replies and recorded calls from leaking between tests.
    service.Reset();
    service.DefineAchievement("native-win");
    // Ten steps, so each step is worth 10 percent.
    service.DefineAchievement("native-apples", 10);
    container.Bind<IMessageBus>().FromInstance(bus);
    container.Bind<IAchievementsContainer>().To<Map>().AsSingle();
    _unlocked = bus->Connect<social::AchievementUnlockedEvent>(&heard, &Heard::Unlocked);
    _progress = bus->Connect<social::AchievementProgressUpdatedEvent>(&heard, &Heard::Progress);
  }
  ~AchievementsTest() override { service.Reset(); }
  // A failed ASSERT returns from this helper only; the calling test would carry on.
  void SignIn() {
    service.Authenticate(nullptr);
    ASSERT_TRUE(service.IsAuthenticated());
  }
  template <class S>
  std::shared_ptr<S> System() {
    // Held by a shared_ptr, as the system's weak_from_this needs. Initialize loads the list only
    // for a signed-in player, so a test that wants a filled list calls SignIn first.
    auto system = container.Instantiate<S>();
    system->Initialize();
    return system;
  }

  PlatformSignIn& service = PlatformSignIn::Shared();
  std::shared_ptr<MessageBus> bus = std::make_shared<MessageBus>();
  platform::di::Container container;
  Heard heard;

 private:
  // Declared after bus and heard, hence destroyed before them; the connections were made with a
  // pointer to heard.
  platform::Connection _unlocked, _progress;
};

TEST_F(AchievementsTest, NothingIsSentWithoutASignedInPlayerOrAMappedId) {
  // Created before sign-in on purpose: Initialize then returns early and the list stays unloaded
  // for the checks below.
  auto system = System<AndroidAchievementSystem>();
  EXPECT_FALSE(system->Unlock("FIRST_WIN"));
  EXPECT_FALSE(system->AddProgress("FIRST_WIN", 5));
  EXPECT_FALSE(system->IsUnlocked("FIRST_WIN"));
  EXPECT_EQ(system->GetProgress("FIRST_WIN"), 0);
  SignIn();
  EXPECT_FALSE(system->AddProgress("UNKNOWN", 5));
  EXPECT_FALSE(system->Unlock(""));
  // The player is signed in and the id is mapped by now, so only the missing list can explain the
  // empty result.
  EXPECT_FALSE(system->FindAchievement("FIRST_WIN")) << "nothing loaded yet";
  // Both kinds of send are summed, so a request by either route would fail the test.
  EXPECT_EQ(service.calls.Count("ReportProgress") + service.calls.Count("IncrementAchievement"), 0u);
  EXPECT_TRUE(heard.lines.empty());
}

TEST_F(AchievementsTest, AnUnlockIsPostedAndReloadedAndARefusalChangesNothing) {
  SignIn();
  auto system = System<iOSAchievementSystem>();
  // Scripts one failure: the first Unlock meets it and the second gets the normal reply.
  service.reports.Then(Behaviour::Fail());
  EXPECT_TRUE(system->Unlock("FIRST_WIN"));  // sent, refused
  // The refused reply returns before the event and the reload, so neither the list nor the heard
  // lines change.
  EXPECT_FALSE(system->IsUnlocked("FIRST_WIN"));
  EXPECT_TRUE(heard.lines.empty());
  EXPECT_TRUE(system->Unlock("FIRST_WIN"));
  // Holds at once because the service's reply and the reload have both run by the time Unlock
  // returns.
  EXPECT_TRUE(system->IsUnlocked("FIRST_WIN"));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"unlocked FIRST_WIN native-win"}));
}

TEST_F(AchievementsTest, IosReportsTheDeltaAsThePercentage) {
  SignIn();
  auto system = System<iOSAchievementSystem>();
  EXPECT_TRUE(system->AddProgress("FIRST_WIN", 30));
  EXPECT_TRUE(system->AddProgress("FIRST_WIN", 30));
  const auto reports = service.calls.Of("ReportProgress");
  ASSERT_EQ(reports.size(), 2u);
  // Each request carries its own delta of 30, not a running sum of 30 and then 60.
  EXPECT_EQ(reports[0].Field("percent"), reports[1].Field("percent"));
  EXPECT_DOUBLE_EQ(system->GetProgress("FIRST_WIN"), 30);
  // The reloaded value of 30 is below 100, so no unlock follows.
  EXPECT_FALSE(system->IsUnlocked("FIRST_WIN"));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"progress FIRST_WIN 30", "progress FIRST_WIN 30"}));
}

TEST_F(AchievementsTest, AndroidIncrementsAndUnlocksWhenTheStepsAreFull) {
  SignIn();
  auto system = System<AndroidAchievementSystem>();
  EXPECT_TRUE(system->AddProgress("HUNDRED_APPLES", 4));
  // 4 of 10 steps.
  EXPECT_DOUBLE_EQ(system->GetProgress("HUNDRED_APPLES"), 40);
  // Android progress goes out through IncrementAchievement, which leaves ReportProgress to count
  // unlocks alone.
  EXPECT_EQ(service.calls.Count("ReportProgress"), 0u);
  // 4 + 6 fills the 10 steps, so the reload reads 100 and the system unlocks by itself.
  EXPECT_TRUE(system->AddProgress("HUNDRED_APPLES", 6));
  EXPECT_EQ(service.calls.Count("ReportProgress"), 1u) << "the unlock request";
  EXPECT_TRUE(system->IsUnlocked("HUNDRED_APPLES"));
  // The last progress line precedes the unlock, since the event is posted before the reload that
  // triggers Unlock.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"progress HUNDRED_APPLES 4", "progress HUNDRED_APPLES 6",
                                                   "unlocked HUNDRED_APPLES native-apples"}));
}

TEST_F(AchievementsTest, TheSampleInstallerBindsTheAndroidSystemOverItsPlaceholders) {
  // A container of its own keeps the fixture's Map binding apart from the one the sample installer
  // makes.
  platform::di::Container project;
  project.Bind<IMessageBus>().FromInstance(bus);
  auto& installer = Make("Achievements").AddComponent<DiAchievementSystemInstallerExampe>();
  installer.InstallBindings(project);
  EXPECT_NE(std::dynamic_pointer_cast<AndroidAchievementSystem>(project.Resolve<IAchievementSystem>()), nullptr);
  EXPECT_EQ(project.Resolve<IAchievementsContainer>()->GetAchivementNativeId("ACHIEVEMENT_01"),
            "<GPGS static variable reference here>");
  EXPECT_EQ(project.Resolve<IAchievementsContainer>()->GetAchivementNativeId("OTHER"), "");
  EXPECT_EQ(iOSAchievementsContainer().GetAchivementNativeId("ACHIEVEMENT_01"), "<AppStore Achievement Code here>");
}

}  // namespace
}  // namespace framework
