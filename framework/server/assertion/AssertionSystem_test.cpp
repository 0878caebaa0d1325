/*
 * Runs the assertion service against a recording analytics provider and compares both the returned
 * answer and the recorded error event. The fixture shares its settings and recorder with the
 * service by pointer, so a test can change a setting after construction and read events after a
 * check. A table covers the value types, both error modes and object identity, and a last test
 * goes through the container instead of the fixture.
 */
#include "framework/server/assertion/AssertionSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {
namespace {

constexpr EErrorMode OnFalse = EErrorMode::OnFalse;
constexpr EErrorMode OnTrue = EErrorMode::OnTrue;

class AssertionTest : public ::testing::Test {
 protected:
  std::shared_ptr<AssertionSystemSettings> settings = std::make_shared<AssertionSystemSettings>();
  std::shared_ptr<RecordingAnalyticsProvider> recorder = std::make_shared<RecordingAnalyticsProvider>();
  // Declared after the two pointers it takes: members are initialised in declaration order, so
  // moving it up would pass it pointers not yet made.
  AssertionSystem assertion{settings, recorder};
};

TEST_F(AssertionTest, EachCheckAnswersItsConditionAndReportsTheWrongWayWithItsTexts) {
  // Two separate objects with one value: comparing them with IsEqual must refuse although both
  // texts read 5.
  const auto five = std::make_shared<int>(5);
  const auto otherFive = std::make_shared<int>(5);
  const std::shared_ptr<int> none;
  struct Case {
    const char* name;
    std::function<bool(IAssertionSystem&)> check;
    bool holds;
    const char* report;  // "Expected: X Received: Y", or null for none
  };
  // The floats pin both sides of the tolerance. 1 against 1.0000005 differs by about 5e-7, below a
  // millionth of 1, so it holds. 0 against 1e-30 differs by the whole larger magnitude, so it does
  // not.
  const std::vector<Case> cases = {
      {"int equal refused", [](auto& a) { return a.IsEqual(0, 1302, "m", OnFalse); }, false, "Expected: 0 Received: 1302"},
      {"int equal", [](auto& a) { return a.IsEqual(7, 7, "m", OnFalse); }, true, nullptr},
      {"int equal OnTrue", [](auto& a) { return a.IsEqual(7, 7, "m", OnTrue); }, true, "Expected: Not 7 Received: 7"},
      {"float close", [](auto& a) { return a.IsEqual(1.0f, 1.0000005f, "m", OnFalse); }, true, nullptr},
      {"float tiny", [](auto& a) { return a.IsEqual(0.0f, 1e-30f, "m", OnFalse); }, false, "Expected: 0 Received: 1e-30"},
      {"float not equal", [](auto& a) { return a.IsNotEqual(1.0f, 1.0f, "m", OnFalse); }, false, "Expected: NOT 1 Received: 1"},
      {"float not equal OnTrue", [](auto& a) { return a.IsNotEqual(1.0f, 2.0f, "m", OnTrue); }, true,
       "Expected: NOT Not 1 Received: 2"},
      {"text equal", [](auto& a) { return a.IsEqual(std::string("a"), std::string("b"), "m", OnFalse); }, false,
       "Expected: a Received: b"},
      {"text not equal OnTrue", [](auto& a) { return a.IsNotEqual(std::string("a"), std::string("b"), "m", OnTrue); },
       true, "Expected: Not a Received: b"},
      {"int not equal", [](auto& a) { return a.IsNotEqual(3, 3, "m", OnFalse); }, false, "Expected: 3 Received: 3"},
      {"objects by identity", [&](auto& a) { return a.IsEqual(five, otherFive, "m", OnFalse); }, false,
       "Expected: 5 Received: 5"},
      {"same object", [&](auto& a) { return a.IsEqual(five, five, "m", OnFalse); }, true, nullptr},
      {"object not null", [&](auto& a) { return a.IsNotEqual(none, none, "m", OnFalse); }, false,
       "Expected: Not null Received: null"},
      {"object not equal OnTrue", [&](auto& a) { return a.IsNotEqual(none, five, "m", OnTrue); }, true,
       "Expected: Not Not null Received: 5"},
      {"true", [](auto& a) { return a.IsTrue(false, "m", OnFalse); }, false, "Expected: true Received: False"},
      {"true OnTrue", [](auto& a) { return a.IsTrue(false, "m", OnTrue); }, false, nullptr},
      {"false", [](auto& a) { return a.IsFalse(true, "m", OnFalse); }, false, "Expected: false Received: True"},
      {"false OnTrue", [](auto& a) { return a.IsFalse(false, "m", OnTrue); }, true, "Expected: true Received: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by the whole table, so without this the count below would include
    // earlier cases.
    recorder->Clear();
    EXPECT_EQ(c.check(assertion), c.holds);
    const auto errors = recorder->EventsOf<ErrorEvent>();
    if (!c.report) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->Name, "ASSERTION_FAILED");
    EXPECT_EQ(errors[0]->Severity, ErrorEvent::ESeverity::Debug);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The call stack after "Stack: " varies and is left out.
    EXPECT_EQ(errors[0]->Message.rfind(std::string("m\n") + c.report + "\nStack: ", 0), 0u) << errors[0]->Message;
  }
}

TEST_F(AssertionTest, WithoutSendingChecksStillAnswerAndSendNothing) {
  settings->SendAnalyticOnError = false;
  // Both checks go the wrong way for their mode, so each would report if sending were on.
  EXPECT_FALSE(assertion.IsEqual(0, 1, "m", OnFalse));
  EXPECT_TRUE(assertion.IsTrue(true, "m", OnTrue));
  EXPECT_TRUE(recorder->Events().empty());
}

TEST(AssertionInstallerTest, BindsTheServiceWithDefaultSettings) {
  // Its settings field stays unset, which makes the installer bind the defaults.
  DiAssertionSystemInstaller installer;
  platform::di::Container container;
  container.Install(installer);
  auto service = container.Resolve<IAssertionSystem>();
  // Both keys must lead to one instance, not one each.
  EXPECT_EQ(service.get(), container.Resolve<AssertionSystem>().get());
  EXPECT_TRUE(container.Resolve<AssertionSystemSettings>()->SendAnalyticOnError);
  // No analytics provider is bound here, and a failing check must still answer.
  EXPECT_FALSE(service->IsEqual(1, 2, "no analytics bound", OnFalse));
}

}  // namespace
}  // namespace framework
