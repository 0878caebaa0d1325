#pragma once
// The sign-ins over the platform game service (the platform sign-in stand-in here).
// Android keeps "HasBeenAuthenticated" (true after a sign-in, false after a failure or
// SignOff); iOS sets it after a sign-in only. Both send the design events "Success" or
// "Fail" under "Social" / their service / "Authentication". Each Authenticate is answered
// once, with its own callbacks, also when a second request overlaps it.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/services/auth/IAuthenticationSystem.h"

namespace platform::di {
class Container;
}

namespace framework {

class PlatformAuthenticationSystem : public IAuthenticationSystem {
 public:
  bool IsAuthenticated() const override;
  std::string GetUserId() const override;
  std::string GetServerAuthCode() const override;
  void Authenticate(std::function<void(const std::string&)> onSucceed,
                    std::function<void(const std::string&)> onError) override;

 protected:
  PlatformAuthenticationSystem(std::shared_ptr<IAnalyticsProvider> analytics, const char* service,
                               bool forgetOnFailure)
      : _analytics(std::move(analytics)), _service(service), _forgetOnFailure(forgetOnFailure) {}

 private:
  void Send(const char* outcome);

  std::shared_ptr<IAnalyticsProvider> _analytics;
  const char* _service;
  bool _forgetOnFailure;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // late answers check it
};

class AndroidAuthenticationSystem : public PlatformAuthenticationSystem {
 public:
  explicit AndroidAuthenticationSystem(std::shared_ptr<IAnalyticsProvider> analytics = nullptr)
      : PlatformAuthenticationSystem(std::move(analytics), "Google Play Game Services", true) {}
  static std::shared_ptr<AndroidAuthenticationSystem> Create(platform::di::Container& container);

  std::string SocialNetworkName() const override { return "GooglePlay"; }
  // The platform stays signed in.
  void SignOff() override;
};

class IOsAuthenticationSystem : public PlatformAuthenticationSystem {
 public:
  explicit IOsAuthenticationSystem(std::shared_ptr<IAnalyticsProvider> analytics = nullptr)
      : PlatformAuthenticationSystem(std::move(analytics), "Game Center", false) {}
  static std::shared_ptr<IOsAuthenticationSystem> Create(platform::di::Container& container);

  std::string SocialNetworkName() const override { return "GameCenter"; }
  void SignOff() override {}
};

// Signs in only when forced, with a fixed id; no platform, no analytics.
class EditorAuthenticationSystem : public IAuthenticationSystem {
 public:
  static constexpr const char* NOT_FORCED_ERROR = "Force user social is false, so authentication error";

  std::string _forcedEditorSocialUserId = "forcedSocialUserId000001";
  bool _forceEditorSocial = false;

  std::string SocialNetworkName() const override { return "Editor"; }
  void Authenticate(std::function<void(const std::string&)> onSucceed,
                    std::function<void(const std::string&)> onError) override;
  bool IsAuthenticated() const override { return _forceEditorSocial && _authenticated; }
  std::string GetUserId() const override { return IsAuthenticated() ? _forcedEditorSocialUserId : std::string(); }
  std::string GetServerAuthCode() const override { return {}; }
  void SignOff() override { _authenticated = false; }

 private:
  bool _authenticated = false;
};

}  // namespace framework
