#pragma once
// The start-up step that opens the session: a geo-IP lookup, then a login with the stored
// local user id or, without one, a registration. It announces the outcome on the bus
// through the controller face (LoginOkEvent or LoginErrorEvent), downloads the pictures
// of image server variables and only then completes. A refused login leaves it running:
// whatever depends on it waits, so the graph keeps it out of the boot when the game must
// go on without a session.
#include <cstdint>
#include <memory>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/tasks/Task.h"
#include "framework/server/CallUserController.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/GeoIp.h"

namespace framework {

class TaskLoginOrRegister : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskLoginOrRegister>& f) { f.Base<Task>(); }

  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;
  void DoStop() override { ++_attempt; }

 private:
  void LoginOrRegister(uint32_t attempt);
  void OnCompleted(uint32_t attempt);
  void OnFailed(uint32_t attempt, int32_t result, int32_t errorCode);
  platform::Routine PostLogin();

  std::shared_ptr<IGameStaticModel> _gameData;
  std::shared_ptr<ICallUserController> _callUserController;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<GameSettings> _gameSettings;  // not used by the task
  platform::di::Container* _container = nullptr;  // injects the dynamic model and the image helper
  std::shared_ptr<const CoreServerSettings> _serverSettings;
  std::shared_ptr<ICallGeoIp> _callGeoIp;
  // Moves on each start and stop, so an answer to an earlier run is ignored.
  uint32_t _attempt = 0;
};

}  // namespace framework
