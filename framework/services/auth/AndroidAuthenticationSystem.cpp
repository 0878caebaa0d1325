#include "framework/services/auth/AndroidAuthenticationSystem.h"

#include "platform/di/Container.h"
#include "platform/sdk/signin/PlatformSignIn.h"
#include "platform/system/Preferences.h"

namespace framework {

std::shared_ptr<AndroidAuthenticationSystem> AndroidAuthenticationSystem::Create(platform::di::Container& container) {
  return std::make_shared<AndroidAuthenticationSystem>(container.TryResolve<IAnalyticsProvider>());
}

void AndroidAuthenticationSystem::Authenticate(std::function<void(const std::string&)> onSucceed,
                                               std::function<void(const std::string&)> onError) {
  _onSucceed = std::move(onSucceed);
  _onError = std::move(onError);
  platform::sdk::PlatformSignIn::Shared().Authenticate([this](bool success, const std::string& info) {
    platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, success ? 1 : 0);
    Send(success ? "Success" : "Fail");
    if (success) {
      if (_onSucceed) _onSucceed(GetUserId());
    } else if (_onError) {
      _onError(info);
    }
  });
}

bool AndroidAuthenticationSystem::IsAuthenticated() const { return platform::sdk::PlatformSignIn::Shared().IsAuthenticated(); }

std::string AndroidAuthenticationSystem::GetUserId() const { return platform::sdk::PlatformSignIn::Shared().UserId(); }

std::string AndroidAuthenticationSystem::GetServerAuthCode() const {
  return platform::sdk::PlatformSignIn::Shared().ServerAuthCode();
}

void AndroidAuthenticationSystem::SignOff() { platform::Preferences::Current().SetInt(HAS_BEEN_AUTHENTICATED, 0); }

void AndroidAuthenticationSystem::Send(const char* outcome) {
  if (_analytics)
    _analytics->SendEvent(std::make_shared<DesignEvent>(
        outcome, std::map<std::string, std::string>{},
        std::vector<std::string>{"Social", "Google Play Game Services", "Authentication"}));
}

}  // namespace framework
