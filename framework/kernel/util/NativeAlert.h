#pragma once
// The native alert facade. This platform has no native dialogs: an alert only writes
// the warning "ShowAlert" to the log and never calls back, so callers must not wait for
// the callback.
#include <functional>
#include <string>

namespace framework {

class NativeAlert {
 public:
  using Callback = std::function<void(const std::string& button)>;

  // Texts "UI_DISCONNECTION_ALERT_TITLE", "..._MESSAGE" and "..._RETRY_BUTTON" of the sheet "UI".
  static void ShowDisconnectionAlert(const Callback& callback);
  // Texts "UI_QUIT_ALERT_TITLE", "..._MESSAGE", "..._POSITIVE_BUTTON" and "..._NEGATIVE_BUTTON" of the sheet "UI".
  static void ShowQuitAlert(const Callback& callback);
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                        const Callback& callback);
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& acceptButton,
                        const std::string& cancelButton, const Callback& callback);
  static void ClearAlertCallback(const Callback&) {}
};

}  // namespace framework
