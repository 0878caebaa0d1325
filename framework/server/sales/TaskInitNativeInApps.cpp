/*
 * Starts the device store and, from its callback, the in-app, sales and in-game services, then
 * completes the task; without a store the services start at once.
 */
#include "framework/server/sales/TaskInitNativeInApps.h"

#include "platform/di/Container.h"

namespace framework {

void TaskInitNativeInApps::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _nativeInAppSystem = container.TryResolve<INativeInAppSystem>();
  _inAppSystem = container.TryResolve<IInAppSystem>();
  _salesSystem = container.TryResolve<ISalesSystem>();
  _inGameSystem = container.TryResolve<IInGameSystem>();
}

void TaskInitNativeInApps::DoStart() {
  dontRunAgain = false;
  auto services = [this] {
    if (_inAppSystem) _inAppSystem->Initialize();
    if (_salesSystem) _salesSystem->Initialize();
    if (_inGameSystem) _inGameSystem->Initialize();
    Complete();
  };
  if (!_nativeInAppSystem) {
    services();
    return;
  }
  // The store may answer after the task is destroyed, and services uses this, so the flag is
  // tested first.
  std::weak_ptr<bool> alive = _alive;
  _nativeInAppSystem->Initialize([alive, services] {
    if (auto a = alive.lock(); a && *a) services();
  });
}

}  // namespace framework
