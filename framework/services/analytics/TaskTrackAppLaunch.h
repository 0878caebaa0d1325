#pragma once
// The start-up step that reports the first launch of each local day: the CPU's word size
// to the game analytics adapter and "SESSION" to the attribution adapter, straight to
// them (each applies the global switch itself). It also installs the attribution
// adapter's progress collector and gives the facade the player's user id.
#include <memory>
#include <string>

#include "framework/kernel/tasks/Task.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IAnalyticsProvider;
class GameAnalyticsProvider;
class AppsFlyerAnalyticsProvider;
class IGameStaticModel;

class TaskTrackAppLaunch : public Task {
 public:
  static constexpr const char* FIRST_SESSION_KEY = "af_first_session_send";

  static void Describe(platform::serial::Fields<TaskTrackAppLaunch>& f);
  void Inject(platform::di::Container& container) override;

  // The local calendar day of the wall clock, "YYYY-MM-DD".
  static std::string LocalDayText();

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<GameAnalyticsProvider> _gameAnalytics;
  std::shared_ptr<AppsFlyerAnalyticsProvider> _appsFlyer;
  std::shared_ptr<IGameStaticModel> _staticModel;
};

}  // namespace framework
