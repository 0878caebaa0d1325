/*
 * Signs the player in through the shared platform sign-in object, then records the outcome in the
 * preferences, reports it to analytics and answers the caller, in that order. Android and iOS
 * share one Authenticate and differ in their service label, their treatment of a failure and their
 * SignOff. The editor variant leaves the platform out and decides by its own flag. For the
 * platform variants the identity queries ask the platform directly, so the stored preference can
 * be 0 while IsAuthenticated is still true.
 */
#include "framework/services/auth/AndroidAuthenticationSystem.h"

#include "platform/di/Container.h"
#include "platform/sdk/signin/PlatformSignIn.h"
#include "platform/system/Preferences.h"

namespace framework {

std::shared_ptr<AndroidAuthenticationSystem> AndroidAuthenticationSystem::Create(platform::di::Container& container) {
  return std::make_shared<AndroidAuthenticationSystem>(container.TryResolve<IAnalyticsProvider>());
}

std::shared_ptr<IOsAuthenticationSystem> IOsAuthenticationSystem::Create(platform::di::Container& container) {
  return std::make_shared<IOsAuthenticationSystem>(container.TryResolve<IAnalyticsProvider>());
}

void PlatformAuthenticationSystem::Authenticate(std::function<void(const std::string&)> onSucceed,
                                                std::function<void(const std::string&)> onError) {
  // The callbacks travel with their own request, so an overlapping request cannot take them.
  std::weak_ptr<bool> alive = _alive;
  platform::sdk::PlatformSignIn::Shared().Authenticate(
      [this, alive, onSucceed = std::move(onSucceed), onError = std::move(onError)](bool success,
                                                                                    const std::string& info) {
        // Must stay first: `_alive` dies with the system, so once it has expired `this` dangles
        // and no member may be touched.
        if (alive.expired()) return;
        // After a success and then a failure, Android ends at 0 and iOS keeps 1.
        if (success) platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 1);
        else if (_forgetOnFailure) platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 0);
        // Preference and event come before the callback, so a caller that reads the preference
        // there finds the new value. Nothing touches `this` after the callback.
        Send(success ? "Success" : "Fail");
        if (success) {
          if (onSucceed) onSucceed(GetUserId());
        } else if (onError) {
          onError(info);
        }
      });
}

bool PlatformAuthenticationSystem::IsAuthenticated() const {
  return platform::sdk::PlatformSignIn::Shared().IsAuthenticated();
}

std::string PlatformAuthenticationSystem::GetUserId() const { return platform::sdk::PlatformSignIn::Shared().UserId(); }

std::string PlatformAuthenticationSystem::GetServerAuthCode() const {
  return platform::sdk::PlatformSignIn::Shared().ServerAuthCode();
}

void PlatformAuthenticationSystem::Send(const char* outcome) {
  // Analytics is optional; without it the outcome goes unreported and the sign-in is unaffected.
  if (_analytics)
    _analytics->SendEvent(std::make_shared<DesignEvent>(outcome, std::map<std::string, std::string>{},
                                                        std::vector<std::string>{"Social", _service, "Authentication"}));
}

void AndroidAuthenticationSystem::SignOff() { platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 0); }

void EditorAuthenticationSystem::Authenticate(std::function<void(const std::string&)> onSucceed,
                                              std::function<void(const std::string&)> onError) {
  // Set before the callbacks, so GetUserId already returns the forced id inside onSucceed. An
  // unforced attempt also ends an earlier sign-in, but leaves the preference as it was.
  _authenticated = _forceEditorSocial;
  if (_forceEditorSocial) {
    platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 1);
    if (onSucceed) onSucceed(_forcedEditorSocialUserId);
  } else if (onError) {
    onError(NOT_FORCED_ERROR);
  }
}

}  // namespace framework
