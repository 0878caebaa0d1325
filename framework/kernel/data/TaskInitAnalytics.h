#pragma once
// The start-up task that starts the analytics services with the player's country, once
// the geo-IP lookup has answered either way, and tells them when the app comes back.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IAnalyticsProvider;
class ICallGeoIp;

class TaskInitAnalytics : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitAnalytics>& f);
  void Inject(platform::di::Container& container) override;

  // Country "N/A" and continent "N/A" when the lookup fails or has no result.
  static constexpr const char* UNKNOWN = "N/A";

  // Coming back from pause resumes the analytics services.
  void OnApplicationPause(bool paused) override;

 protected:
  void DoStart() override;

 private:
  void Initialize(bool located);

  std::shared_ptr<IAnalyticsProvider> _analyticsController;
  std::shared_ptr<ICallGeoIp> _callGeoIp;
};

}  // namespace framework
