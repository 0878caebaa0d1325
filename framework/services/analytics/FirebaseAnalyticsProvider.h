#pragma once
// The app analytics service's adapter, with its crash reporter: consent settings at start
// in the consent region, the user id as a crash-report key, business, video-ad, tutorial
// and ad-revenue events under the service's names. Not ready (answering false) until
// Initialize has run.
#include <memory>
#include <string>

#include "framework/kernel/data/IAnalyticsProvider.h"

namespace framework {

class FirebaseAnalyticsProvider : public IAnalyticsProvider {
 public:
  static constexpr const char* USER_ID_KEY = "UserId";

  void Initialize(const std::string& country, const std::string& continent) override;
  void SetUserId(const std::string& userId) override;
  void Resume() override {}
  bool SendEvent(std::shared_ptr<const IEvent> event) override;
  bool SendEventToAppsflyer(std::shared_ptr<const IEvent>) override { return false; }

  bool IsInitialized() const { return _initialized; }

 private:
  // The service call inside a guard: false, with a line, when it fails.
  bool Guarded(const std::string& name);

  bool _initialized = false;
};

}  // namespace framework
