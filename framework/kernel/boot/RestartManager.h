#pragma once
// Returns the framework to a known state through its restart graph when a
// synchronisation error is announced on the global bus, or when the application comes
// back after at least maxMinimizedDuration away (measured on the server clock). Runs its
// idle graph once after maxInactivityDuration without a primary touch; a task of that
// graph (or EnableRestart) arms the check again. Ads and purchases switch the checks off
// while they are on screen. Also sends the "AWAKE" design event once per local day.
//
// A restart is one restart: a trigger while the restart graph still runs is ignored, so
// the kernel is stopped and started once. A graph still running RESTART_STALE_SECONDS after
// its start (on the game's real time or the wall clock, whichever saw more: time away
// counts) is stale: the next trigger stops it and starts it again.
#include <memory>
#include <string>

#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "framework/server/ServerTimeController.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

class RestartManager : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* LAST_AWAKE_KEY_DAY = "af_awake_event_sent";
  static constexpr float AWAKE_CHECK_INTERVAL = 90;
  static constexpr double RESTART_STALE_SECONDS = 120;

  platform::Ref<TaskManager> restartTasks;
  platform::Ref<TaskManager> inactivityTasks;

  static void Describe(platform::serial::Fields<RestartManager>& f);

  // Subscribes OnSyncError to the global bus.
  void Inject(platform::di::Container& container) override;

  // Minimized check on, idle check off, then the restart graph; nothing while the graph
  // of an earlier restart still runs.
  void Restart();
  bool IsRestarting() const;
  // Seconds since the running restart graph was started; 0 when none runs.
  double RestartAge() const;
  void EnableRestart();
  void DisableRestart();
  bool isInactivityCheckDisabled() const { return _isInactivityCheckDisabled; }
  // false arms the check and counts idle time from now.
  void SetInactivityCheckDisabled(bool disabled);
  bool isMinimizedCheckDisabled = false;

  virtual void OnSyncError(const SyncErrorEvent& event);

  // Today's local date as the text kept under LAST_AWAKE_KEY_DAY.
  static std::string LocalDayText();

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroyed() override;

 private:
  platform::Routine AwakeEvents();
  void SendAwakeEventOncePerDay();
  static float Now();
  static double WallSeconds();

  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  platform::Connection _onSyncError;
  std::shared_ptr<KernelSettings> _kernelSettings;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<UserModel> _user;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  bool _isInactivityCheckDisabled = true;
  bool _restarting = false;  // the restart graph was started at least once
  double _restartRealtime = 0;     // real time at the last start of the graph
  double _restartWallSeconds = 0;  // wall clock then, Unix seconds
  bool _hasPauseTime = false;  // _pauseTime recorded
  int64_t _pauseTime = 0;      // server Unix seconds when the application last went away
  float _lastTouchTime = 0;
};

}  // namespace framework
