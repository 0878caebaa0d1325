#include "framework/kernel/boot/RestartManager.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

void RestartManager::Describe(platform::serial::Fields<RestartManager>& f) {
  f("restartTasks", &RestartManager::restartTasks);
  f("inactivityTasks", &RestartManager::inactivityTasks);
}

void RestartManager::Inject(platform::di::Container& container) {
  _onSyncError.Dispose();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _kernelSettings = container.TryResolve<KernelSettings>();
  _user = container.TryResolve<UserModel>();
  if (_messageBus) _onSyncError = _messageBus->ConnectToGlobalBus<SyncErrorEvent>(this, &RestartManager::OnSyncError);
}

void RestartManager::OnDestroyed() {
  _onSyncError.Dispose();
}

void RestartManager::Restart() {
  isMinimizedCheckDisabled = false;
  _isInactivityCheckDisabled = true;
  if (TaskManager* manager = restartTasks.Get()) manager->StartTasks();
}

void RestartManager::EnableRestart() {
  isMinimizedCheckDisabled = false;
  _isInactivityCheckDisabled = false;
  _lastTouchTime = static_cast<float>(platform::Time::TimeSinceStart());
}

void RestartManager::DisableRestart() {
  isMinimizedCheckDisabled = true;
  _isInactivityCheckDisabled = true;
}

void RestartManager::SetInactivityCheckDisabled(bool disabled) {
  _isInactivityCheckDisabled = disabled;
  if (!disabled) _lastTouchTime = static_cast<float>(platform::Time::TimeSinceStart());
}

void RestartManager::OnSyncError(const SyncErrorEvent&) {
  platform::Log::Error("Sync Error event received");
  Restart();
}

}  // namespace framework
