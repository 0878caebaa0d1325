// Tutorials driven frame by frame through the system: show-conditions asked in order,
// steps entered and exited one per frame, completion, and the single instance.
#include "game/meta/tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Steps are created through AddComponent without arguments, so they reach the fixture's log
// through this pointer.
std::vector<std::string>* g_log = nullptr;

class Condition : public TutorialCondition {
 public:
  bool met = false;
  // Counts the calls, which lets a test prove that a condition was not asked, not just that it was
  // false.
  int asked = 0;
  bool IsMet() override {
    ++asked;
    return met;
  }
};

// Completes at every poll unless a test clears done, and logs its object's name to show the order
// of calls.
class CountedStep : public TutorialStep {
 public:
  bool done = true;
  void Enter() override { g_log->push_back("enter " + Owner().Name()); }
  bool IsCompleted() override { return done; }
  void Exit() override { g_log->push_back("exit " + Owner().Name()); }
};

class TutorialSystemTest : public platform::testing::EngineTest {
 protected:
  // Builds one tutorial with two conditions, both unmet at first, and three steps. Initialize is
  // left to each test, so the behaviour before it can be checked too.
  TutorialSystemTest() {
    g_log = &log;
    platform::SceneObject& root = Make("Tutorials");
    system = &root.AddComponent<TutorialSystem>();
    platform::SceneObject& t = Make("First", &root);
    tutorial = &t.AddComponent<TutorialController>();
    a = &Make("A", &t).AddComponent<Condition>();
    b = &Make("B", &t).AddComponent<Condition>();
    tutorial->showConditions = {a, nullptr, b};  // empty entries are skipped
    for (const char* name : {"s1", "s2", "s3"}) tutorial->steps.emplace_back(&Make(name, &t).AddComponent<CountedStep>());
  }
  // The log dies with the fixture, so the pointer is cleared to avoid leaving it dangling.
  ~TutorialSystemTest() override { g_log = nullptr; }
  void Frame() { system->Tick(DT); }

  std::vector<std::string> log;
  TutorialSystem* system = nullptr;
  TutorialController* tutorial = nullptr;
  Condition* a = nullptr;
  Condition* b = nullptr;
};

TEST_F(TutorialSystemTest, StartsWhenEveryConditionHoldsAndMovesOneStepPerFrame) {
  Frame();  // not initialized: nothing is asked
  EXPECT_EQ(a->asked, 0);
  system->Initialize();
  EXPECT_EQ(system->TutorialCount(), 1u);

  Frame();
  EXPECT_EQ(a->asked, 1);
  EXPECT_EQ(b->asked, 0);  // A failed first
  a->met = true;
  Frame();
  EXPECT_EQ(b->asked, 1);
  EXPECT_FALSE(tutorial->Showing());
  b->met = true;

  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter s1"}));
  EXPECT_TRUE(system->IsTutorialRunning());
  // Each of these two frames exits one step and enters the next, which leaves s3 entered but not
  // yet polled. The tutorial therefore needs one more frame to complete.
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter s1", "exit s1", "enter s2", "exit s2", "enter s3"}));
  EXPECT_FALSE(tutorial->IsCompleted());
  Frame();
  EXPECT_TRUE(tutorial->IsCompleted());
  EXPECT_FALSE(system->IsTutorialRunning());
  EXPECT_EQ(log.back(), "exit s3");
  // Both conditions still hold here, so an unchanged count shows that completion, not a failed
  // condition, prevents a restart.
  const int asked = a->asked;
  Frame();
  EXPECT_EQ(a->asked, asked);  // completed for good
}

TEST_F(TutorialSystemTest, AStepHoldsTheTutorialAndCompleteEndsItWithoutExit) {
  static_cast<CountedStep*>(tutorial->steps[1].Get())->done = false;
  a->met = b->met = true;
  system->Initialize();
  // Frame 1 enters s1, frame 2 exits it and enters s2, and frames 3 to 5 poll s2 in vain, so the
  // index stays at 1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(tutorial->CurrentStepIndex(), 1);
  tutorial->Complete();
  // One more frame shows that the completed tutorial neither exits s2 nor enters s3.
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter s1", "exit s1", "enter s2"}));
  EXPECT_TRUE(tutorial->IsCompleted());
}

TEST_F(TutorialSystemTest, NoConditionsNeverStartsAndASecondSystemGivesWay) {
  tutorial->showConditions.clear();
  system->Initialize();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(log.empty());

  // The second system is added after the first has claimed the instance. After an engine step,
  // lookup must still return the first one with its tutorial list intact.
  Make("Second").AddComponent<TutorialSystem>();
  Step();
  EXPECT_EQ(TutorialSystem::Instance(), system);
  EXPECT_EQ(system->TutorialCount(), 1u);
}

}  // namespace
}  // namespace game
