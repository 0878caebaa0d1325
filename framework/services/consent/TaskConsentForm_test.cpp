/*
 * Checks that the consent step completes exactly once for answers that come at once, late, as
 * errors or not at all. The shared SDK object is scripted separately for the update and the form
 * and records the calls it receives, while LogCapture holds the warnings and errors. Start creates
 * a counting task and the tests then step frames or seconds past the moments of interest. SDK and
 * time scale are global, so the fixture puts both back after each test.
 */
#include "framework/services/consent/TaskConsentForm.h"

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::LogLevel;
using platform::sdk::Behaviour;
using platform::sdk::ConsentSdk;

// Counts the calls to Complete itself, since IsCompleted looks the same after one completion or
// two.
class CountingConsentForm : public TaskConsentForm {
 public:
  void Complete() override {
    ++completions;
    TaskConsentForm::Complete();
  }
  int completions = 0;
};

class ConsentFormTest : public platform::testing::EngineTest {
 protected:
  ConsentFormTest() { sdk.Reset(); }
  ~ConsentFormTest() override {
    // The time-scale test ends with the scale at 0, which would otherwise stay in force for the
    // tests after it.
    platform::Time::SetTimeScale(1);
    sdk.Reset();
  }

  CountingConsentForm& Start() {
    auto& task = Make("Consent").AddComponent<CountingConsentForm>();
    task.WaitDependencies();
    return task;
  }
  int Calls(const std::string& operation) const {
    int n = 0;
    for (const auto& call : sdk.calls.Calls())
      if (call.operation == operation) ++n;
    return n;
  }

  ConsentSdk& sdk = ConsentSdk::Shared();
  platform::testing::LogCapture log;
};

TEST_F(ConsentFormTest, AnswersAtOnceOrLateCompleteOnceWithoutAWord) {
  // The frame limits allow 4 frames for the initial wait and the hand-overs to the main thread,
  // plus the scripted delay: 60 + 4 = 64 and 240 + 4 = 244. The 240 frames are 4 s, still inside
  // the 5 s watchdog.
  struct Case {
    const char* name;
    ConsentSdk::ConsentStatus after;
    Behaviour update, form;
    int framesToComplete;  // at most
  };
  const Case cases[] = {
      {"no form needed", ConsentSdk::ConsentStatus::NotRequired, Behaviour::Answer(), Behaviour::Answer(), 4},
      {"form answered at once", ConsentSdk::ConsentStatus::Required, Behaviour::Answer(), Behaviour::Answer(), 4},
      {"update late", ConsentSdk::ConsentStatus::NotRequired, Behaviour::Late(60), Behaviour::Answer(), 64},
      {"player chooses in 4 s", ConsentSdk::ConsentStatus::Required, Behaviour::Answer(), Behaviour::Late(240), 244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk.Reset();
    sdk.statusAfterUpdate = c.after;
    sdk.update.SetDefault(c.update);
    sdk.form.SetDefault(c.form);
    auto& task = Start();
    EXPECT_FALSE(task.IsCompleted()) << "the first frame passes before the update";
    Step(c.framesToComplete);
    EXPECT_TRUE(task.IsCompleted());
    // Longer than a watchdog's 5 s, so one left running would show up as a warning.
    StepSeconds(10);
    EXPECT_EQ(task.completions, 1);
    EXPECT_EQ(Calls("Update"), 1);
    EXPECT_EQ(sdk.calls.Calls().front().Field("tagForUnderAgeOfConsent"), "False");
    // The form call is made even when no form is needed; the SDK decides whether to show one.
    EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
  }
}

TEST_F(ConsentFormTest, AnUpdateThatNeverAnswersEndsAfterFiveRealSecondsAlsoAtTimeScaleZero) {
  // Scale 0 shows that the watchdog counts unscaled time; scaled time would stand still and the
  // task would never end.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    sdk.Reset();
    platform::Time::SetTimeScale(scale);
    sdk.update.SetDefault(Behaviour::Never());
    auto& task = Start();
    Step(1);
    // Brackets the limit: 4.9 s is short of 5, and 0.2 s more makes 5.1.
    StepSeconds(4.9f);
    EXPECT_FALSE(task.IsCompleted());
    StepSeconds(0.2f);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.completions, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "UMP watchdog: tiempo excedido (5s) en 'ConsentInformation.Update'. Continuando sin bloquear el flujo."));
    EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 0);
  }
}

TEST_F(ConsentFormTest, AVeryLateUpdateStillAsksForTheFormAndCompletesNoMore) {
  sdk.update.SetDefault(Behaviour::Late(420));  // 7 s
  sdk.form.SetDefault(Behaviour::Never());
  auto& task = Start();
  // At 5.5 s the watchdog has ended the task, but the update, due at 7 s, has not answered. The
  // next 2 s reach 7.5 s, when the form has been asked for.
  StepSeconds(5.5f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 0);
  StepSeconds(2);
  EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 1);
  EXPECT_TRUE(sdk.FormShown());
  StepSeconds(10);
  EXPECT_EQ(task.completions, 1) << "the second stage's watchdog finds the task completed";
  // The single warning belongs to the update stage; the form's watchdog ends silently.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
}

TEST_F(ConsentFormTest, AFormLeftOnScreenLetsTheStartGoOnAndItsLateDismissalChangesNothing) {
  // 1200 frames, or 20 s: far beyond the form's 5 s watchdog, but within the roughly 20.1 s
  // stepped by the end of the test.
  sdk.form.SetDefault(Behaviour::Late(20 * 60));
  auto& task = Start();
  Step(3);
  ASSERT_TRUE(sdk.FormShown());
  StepSeconds(4.9f);
  EXPECT_FALSE(task.IsCompleted());
  StepSeconds(0.2f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "en 'ConsentForm.LoadAndShowConsentFormIfRequired'"));
  EXPECT_TRUE(sdk.FormShown()) << "the form stays while the start-up goes on";
  StepSeconds(15);
  EXPECT_FALSE(sdk.FormShown());
  EXPECT_EQ(sdk.GetConsentStatus(), ConsentSdk::ConsentStatus::Obtained);
  EXPECT_EQ(task.completions, 1);
}

TEST_F(ConsentFormTest, ErrorsOfEitherStageCompleteWithTheirLine) {
  // Then scripts a single answer, so the second task's update succeeds and reaches the failing
  // form.
  sdk.update.Then(Behaviour::Fail("offline"));
  auto& first = Start();
  Step(3);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "UMP Update error: 1 - offline"));
  EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 0);

  sdk.form.Then(Behaviour::Fail("no form"));
  auto& second = Start();
  Step(4);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.completions, 1);
  // The number before the dash is the SDK's error code: 1 came from the update, 2 comes from the
  // form.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "UMP Show error: 2 - no form"));
}

TEST_F(ConsentFormTest, AnAnswerAfterTheTaskIsGoneIsDropped) {
  // The task is destroyed after 2 frames and the answer falls due within the 20 that follow. With
  // `_alive` gone, OnConsentInfoUpdated does not run and no form is requested.
  sdk.update.SetDefault(Behaviour::Late(10));
  auto& task = Start();
  Step(2);
  engine.DestroyNow(task.Owner());
  Step(20);
  EXPECT_EQ(Calls("LoadAndShowConsentFormIfRequired"), 0);
}

}  // namespace
}  // namespace framework
