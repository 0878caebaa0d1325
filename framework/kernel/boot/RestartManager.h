#pragma once
// Returns the framework to a known state through its restart graph when a
// synchronisation error is announced on the global bus. First cut: the restart, the
// switches that ads and purchases use around full-screen views, and the bus hand-over;
// the background-time check, the idle check and the daily wake-up event come with the
// server clock, the input filter and analytics.
#include <memory>

#include "framework/kernel/boot/KernelSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/tasks/TaskManager.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace framework {

class RestartManager : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* LAST_AWAKE_KEY_DAY = "af_awake_event_sent";

  platform::Ref<TaskManager> restartTasks;
  platform::Ref<TaskManager> inactivityTasks;

  static void Describe(platform::serial::Fields<RestartManager>& f);

  // Subscribes OnSyncError to the global bus.
  void Inject(platform::di::Container& container) override;

  // Minimized check on, idle check off, then the restart graph.
  void Restart();
  void EnableRestart();
  void DisableRestart();
  bool isInactivityCheckDisabled() const { return _isInactivityCheckDisabled; }
  void SetInactivityCheckDisabled(bool disabled);
  bool isMinimizedCheckDisabled = false;

  virtual void OnSyncError(const SyncErrorEvent& event);

 protected:
  void OnDestroyed() override;

 private:
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  platform::Connection _onSyncError;
  std::shared_ptr<KernelSettings> _kernelSettings;
  std::shared_ptr<UserModel> _user;
  bool _isInactivityCheckDisabled = true;
  float _lastTouchTime = 0;
};

}  // namespace framework
