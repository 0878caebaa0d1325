#pragma once
// Stand-in of the consent platform: the player's consent status, the update of the
// consent information and the form that asks for it. It records every call (service
// "consent").
//
// `update` decides how Update answers: Answer settles the status on `statusAfterUpdate`
// (Required by default: the player has not chosen yet) and answers without error; Late
// does so N frames later; Fail and Refuse answer with a FormError; Never never answers.
// `form` decides LoadAndShowConsentFormIfRequired: Answer is the player consenting when
// the form was required (status Obtained), Refuse the player declining (status as it
// was, no error), Fail a FormError, Late the player answering N frames later, Never a
// form left on screen. When no form is required the call answers at once either way.
// Answers come on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class ConsentSdk {
 public:
  enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
  struct FormError {
    int code = 0;
    std::string message;
  };
  using Done = std::function<void(const std::optional<FormError>& error)>;

  static ConsentSdk& Shared();

  ConsentStatus GetConsentStatus() const { return _status; }
  void Update(bool tagForUnderAgeOfConsent, Done done);
  void LoadAndShowConsentFormIfRequired(Done onDismissed);
  // Whether a form is on screen now.
  bool FormShown() const { return _formShown; }

  ConsentStatus statusAfterUpdate = ConsentStatus::Required;
  ScriptedBehaviour update;
  ScriptedBehaviour form;
  SdkCallLog calls{"consent"};

  // Status Unknown, Required after an update, no form, an empty log and scripts
  // answering every request.
  void Reset();

 private:
  ConsentStatus _status = ConsentStatus::Unknown;
  bool _formShown = false;
};

const char* ToText(ConsentSdk::ConsentStatus status);

}  // namespace platform::sdk
