/*
 * Looks up the localised texts of two standard alerts and passes them to ShowAlert, with one
 * button for a lost connection and two for quitting. The texts and the callback go no further than
 * that.
 */
#include "framework/kernel/util/NativeAlert.h"

#include "platform/core/Log.h"
#include "platform/text/Localization.h"

namespace framework {
namespace {
std::string UiText(std::string_view key) { return platform::Localization::Shared().GetText(key, "UI"); }
}  // namespace

void NativeAlert::ShowDisconnectionAlert(const Callback& callback) {
  ShowAlert(UiText("UI_DISCONNECTION_ALERT_TITLE"), UiText("UI_DISCONNECTION_ALERT_MESSAGE"),
            UiText("UI_DISCONNECTION_ALERT_RETRY_BUTTON"), callback);
}

void NativeAlert::ShowQuitAlert(const Callback& callback) {
  ShowAlert(UiText("UI_QUIT_ALERT_TITLE"), UiText("UI_QUIT_ALERT_MESSAGE"), UiText("UI_QUIT_ALERT_POSITIVE_BUTTON"),
            UiText("UI_QUIT_ALERT_NEGATIVE_BUTTON"), callback);
}

// The parameters are unnamed because they are not used. Both overloads log the same word, so the
// log does not tell which alert was asked for.
void NativeAlert::ShowAlert(const std::string&, const std::string&, const std::string&, const Callback&) {
  platform::Log::Warning("ShowAlert");
}

void NativeAlert::ShowAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                            const Callback&) {
  platform::Log::Warning("ShowAlert");
}

}  // namespace framework
