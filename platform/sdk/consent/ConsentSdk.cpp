/*
 * Moves a consent status through an update and a form, each answered by its own script. Update
 * sets the status that decides whether the form call plays its script or answers at once.
 * Callbacks are copied into the handlers so that late answers still have them, and an empty
 * callback is skipped.
 */
#include "platform/sdk/consent/ConsentSdk.h"

namespace platform::sdk {

namespace {
// The code tells the two failing steps apart: 1 for the update, 2 for the form.
constexpr int UPDATE_ERROR = 1;
constexpr int FORM_ERROR = 2;
}  // namespace

const char* ToText(ConsentSdk::ConsentStatus status) {
  switch (status) {
    case ConsentSdk::ConsentStatus::Unknown: return "Unknown";
    case ConsentSdk::ConsentStatus::Required: return "Required";
    case ConsentSdk::ConsentStatus::NotRequired: return "NotRequired";
    case ConsentSdk::ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

ConsentSdk& ConsentSdk::Shared() {
  static ConsentSdk sdk;
  return sdk;
}

void ConsentSdk::Update(bool tagForUnderAgeOfConsent, Done done) {
  calls.Record("Update", {{"tagForUnderAgeOfConsent", tagForUnderAgeOfConsent ? "True" : "False"}});
  auto failed = [done](const std::string& why) {
    if (done) done(FormError{UPDATE_ERROR, why});
  };
  update.Play({.answer =
                   [this, done] {
                     // Read when the answer runs, not when Update is called, so a change made
                     // before a late answer still counts. A failed update leaves the status as it
                     // was.
                     _status = statusAfterUpdate;
                     if (done) done(std::nullopt);
                   },
               .fail = failed,
               .refuse = failed});
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(Done onDismissed) {
  calls.Record("LoadAndShowConsentFormIfRequired", {{"status", ToText(_status)}});
  if (_status != ConsentStatus::Required) {
    if (onDismissed) onDismissed(std::nullopt);
    return;
  }
  // Must be set before Play, because an immediate answer clears it inside that call; set
  // afterwards, it would stay true with no form open.
  _formShown = true;
  form.Play({.answer =
                 [this, onDismissed] {
                   _formShown = false;
                   // Set before the record below, so the log shows the status the player left
                   // with.
                   _status = ConsentStatus::Obtained;
                   calls.Record("FormDismissed", {{"status", ToText(_status)}});
                   if (onDismissed) onDismissed(std::nullopt);
                 },
             .fail =
                 [this, onDismissed](const std::string& why) {
                   _formShown = false;
                   if (onDismissed) onDismissed(FormError{FORM_ERROR, why});
                 },
             .refuse =
                 [this, onDismissed](const std::string&) {
                   // Declining drops the reason and reports no error. The status is still
                   // Required, so a later call shows the form again.
                   _formShown = false;
                   calls.Record("FormDismissed", {{"status", ToText(_status)}});
                   if (onDismissed) onDismissed(std::nullopt);
                 }});
}

void ConsentSdk::Reset() {
  _status = ConsentStatus::Unknown;
  _formShown = false;
  statusAfterUpdate = ConsentStatus::Required;
  calls.Clear();
  update.Reset();
  update.SetDefault(Behaviour::Answer());
  form.Reset();
  form.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
