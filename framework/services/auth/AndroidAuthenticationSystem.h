#pragma once
// The sign-in bound on Android: the platform game service's local player (the platform
// sign-in stand-in here). Keeps "HasBeenAuthenticated" (true after a sign-in, false after a
// failure or SignOff) and sends the design events "Success" or "Fail" under "Social" /
// "Google Play Game Services" / "Authentication".
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/services/auth/IAuthenticationSystem.h"

namespace platform::di {
class Container;
}

namespace framework {

class AndroidAuthenticationSystem : public IAuthenticationSystem {
 public:
  explicit AndroidAuthenticationSystem(std::shared_ptr<IAnalyticsProvider> analytics = nullptr)
      : _analytics(std::move(analytics)) {}

  static std::shared_ptr<AndroidAuthenticationSystem> Create(platform::di::Container& container);

  std::string SocialNetworkName() const override { return "GooglePlay"; }
  void Authenticate(std::function<void(const std::string&)> onSucceed,
                    std::function<void(const std::string&)> onError) override;
  bool IsAuthenticated() const override;
  std::string GetUserId() const override;
  std::string GetServerAuthCode() const override;
  void SignOff() override;

 private:
  void Send(const char* outcome);

  std::shared_ptr<IAnalyticsProvider> _analytics;
  std::function<void(const std::string&)> _onSucceed;
  std::function<void(const std::string&)> _onError;
};

}  // namespace framework
