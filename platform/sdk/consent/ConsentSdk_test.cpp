#include "platform/sdk/consent/ConsentSdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Engine.h"

namespace platform::sdk {
namespace {

class ConsentSdkTest : public ::testing::Test {
 protected:
  // The instance is shared by the process, so it is reset on both sides of each test to keep
  // scripts and status from leaking into others.
  ConsentSdkTest() { consent.Reset(); }
  ~ConsentSdkTest() override { consent.Reset(); }

  // "ok", "error:<code>:<message>" or "none" (no answer yet).
  static ConsentSdk::Done Into(std::string& answer) {
    // Written at once, so a callback that never runs leaves "none". The callback holds the string
    // by reference, so the string must outlive it.
    answer = "none";
    return [&answer](const std::optional<ConsentSdk::FormError>& error) {
      answer = error ? "error:" + std::to_string(error->code) + ":" + error->message : "ok";
    };
  }

  ConsentSdk& consent = ConsentSdk::Shared();
};

TEST_F(ConsentSdkTest, EachScriptedUpdateAndFormLeavesItsStatus) {
  struct Case {
    Behaviour update, form;
    const char* updateAnswer;
    const char* formAnswer;
    ConsentSdk::ConsentStatus status;
  };
  // In the last two rows the update does not succeed, so the status stays Unknown, no form is
  // required and the form call answers "ok" without using its script.
  const Case cases[] = {
      {Behaviour::Answer(), Behaviour::Answer(), "ok", "ok", ConsentSdk::ConsentStatus::Obtained},
      {Behaviour::Answer(), Behaviour::Refuse(), "ok", "ok", ConsentSdk::ConsentStatus::Required},
      {Behaviour::Answer(), Behaviour::Fail("no form"), "ok", "error:2:no form", ConsentSdk::ConsentStatus::Required},
      {Behaviour::Answer(), Behaviour::Never(), "ok", "none", ConsentSdk::ConsentStatus::Required},
      {Behaviour::Fail("offline"), Behaviour::Answer(), "error:1:offline", "ok", ConsentSdk::ConsentStatus::Unknown},
      {Behaviour::Never(), Behaviour::Answer(), "none", "ok", ConsentSdk::ConsentStatus::Unknown},
  };
  for (const Case& c : cases) {
    consent.Reset();
    consent.update.Then(c.update);
    consent.form.Then(c.form);
    std::string updated, dismissed;
    consent.Update(false, Into(updated));
    consent.LoadAndShowConsentFormIfRequired(Into(dismissed));
    EXPECT_EQ(updated, c.updateAnswer) << c.update.ToText() << " " << c.form.ToText();
    EXPECT_EQ(dismissed, c.formAnswer) << c.update.ToText() << " " << c.form.ToText();
    EXPECT_EQ(consent.GetConsentStatus(), c.status) << c.update.ToText() << " " << c.form.ToText();
  }
  // Each case's Reset clears the log, so this counts the last case alone.
  EXPECT_EQ(consent.calls.Count("Update"), 1u);
  EXPECT_EQ(consent.calls.Of("Update")[0].Field("tagForUnderAgeOfConsent"), "False");
}

TEST_F(ConsentSdkTest, NoFormWhereNoneIsRequiredAndALateChoiceComesFramesLater) {
  Engine engine;
  consent.statusAfterUpdate = ConsentSdk::ConsentStatus::NotRequired;
  std::string updated, dismissed;
  consent.Update(false, Into(updated));
  const int formRequests = consent.form.Requests();
  // If the form were wrongly requested, this behaviour would leave the answer at "none" and the
  // next check would fail.
  consent.form.Then(Behaviour::Never());
  consent.LoadAndShowConsentFormIfRequired(Into(dismissed));
  EXPECT_EQ(dismissed, "ok");
  EXPECT_FALSE(consent.FormShown());
  EXPECT_EQ(consent.form.Requests(), formRequests) << "no form, no request";

  // Brings statusAfterUpdate back to Required, so the update below does lead to a form.
  consent.Reset();
  consent.Update(false, Into(updated));
  consent.form.Then(Behaviour::Late(2));
  consent.LoadAndShowConsentFormIfRequired(Into(dismissed));
  EXPECT_TRUE(consent.FormShown());
  // Late(2) is still waiting after this first frame and answers in the second.
  engine.Frame(0.1f);
  EXPECT_EQ(dismissed, "none");
  engine.Frame(0.1f);
  EXPECT_EQ(dismissed, "ok");
  EXPECT_EQ(consent.GetConsentStatus(), ConsentSdk::ConsentStatus::Obtained);
}

}  // namespace
}  // namespace platform::sdk
