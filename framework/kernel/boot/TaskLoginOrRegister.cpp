/*
 * Opens the player's session as one start-up task. DoStart looks up the location first when that
 * service is bound, then LoginOrRegister picks the call, and its answer arrives in OnCompleted or
 * OnFailed. Success is announced on the bus before PostLogin fetches the image variables and
 * completes the task; failure is announced and nothing more. Each run carries its own attempt
 * number through the callbacks, which separates a late answer from the current run.
 */
#include "framework/kernel/boot/TaskLoginOrRegister.h"

#include <string>
#include <vector>

#include "framework/kernel/data/GameVariableImageHelper.h"
#include "framework/kernel/data/SessionEvents.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"

namespace framework {

void TaskLoginOrRegister::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _gameData = container.TryResolve<IGameStaticModel>();
  _callUserController = container.TryResolve<ICallUserController>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
  _gameSettings = container.TryResolve<GameSettings>();
  _container = &container;
  _serverSettings = container.TryResolve<CoreServerSettings>();
  _callGeoIp = container.TryResolve<ICallGeoIp>();
}

void TaskLoginOrRegister::DoStart() {
  // Captured by value in the callbacks below. For example, a start makes it 1, a stop 2 and a
  // restart 3; an answer that still carries 1 is then dropped.
  const uint32_t attempt = ++_attempt;
  if (_container && _dynamicModel) _container->TryInject(*_dynamicModel);
  if (!_callUserController || !_gameData) {
    platform::Log::Error("#Tasks# " + ToString() + " can't log in: the user calls or the game data are not bound");
    // Returns without completing, so tasks that depend on this one keep waiting.
    return;
  }
  if (!_callGeoIp) {
    LoginOrRegister(attempt);
    return;
  }
  // Either way the login goes on; the calls read the stored result themselves.
  platform::Ref<TaskLoginOrRegister> self(this);
  _callGeoIp->Localize(
      [self, attempt](const GeoIpResult&) {
        if (TaskLoginOrRegister* task = self.Get()) task->LoginOrRegister(attempt);
      },
      [self, attempt] {
        if (TaskLoginOrRegister* task = self.Get()) task->LoginOrRegister(attempt);
      });
}

void TaskLoginOrRegister::LoginOrRegister(uint32_t attempt) {
  // The lookup may answer after a stop or restart; going on would send a login for a run that is
  // over.
  if (attempt != _attempt) return;
  platform::Ref<TaskLoginOrRegister> self(this);
  auto completed = [self, attempt] {
    if (TaskLoginOrRegister* task = self.Get()) task->OnCompleted(attempt);
  };
  auto failed = [self, attempt](int32_t result, int32_t errorCode) {
    if (TaskLoginOrRegister* task = self.Get()) task->OnFailed(attempt, result, errorCode);
  };
  const bool forceUserId = _serverSettings && _serverSettings->ForceUserId();
  // Stands in when no location service is bound, so both calls receive an empty result.
  const std::optional<GeoIpResult> noGeoData;
  const std::optional<GeoIpResult>& geoData = _callGeoIp ? _callGeoIp->geoData() : noGeoData;
  // The forced setting chooses login even when no local user id is stored.
  if (!_gameData->LocalUserId().empty() || forceUserId) _callUserController->Login(completed, failed, geoData);
  else _callUserController->Register(completed, failed, geoData);
}

void TaskLoginOrRegister::OnCompleted(uint32_t attempt) {
  if (attempt != _attempt) return;
  if (_messageBus) _messageBus->Notify(LoginOkEvent{});
  if (attempt != _attempt) return;  // a handler restarted the task
  StartRoutine(PostLogin());
}

void TaskLoginOrRegister::OnFailed(uint32_t attempt, int32_t result, int32_t errorCode) {
  if (attempt != _attempt) return;
  // The forced re-registration of development builds never applies: both switches read false.
  if (_messageBus) _messageBus->Notify(LoginErrorEvent(result, errorCode));
}

platform::Routine TaskLoginOrRegister::PostLogin() {
  if (_dynamicModel) {
    platform::Ref<GameVariableImageHelper> helper(Owner().GetComponent<GameVariableImageHelper>());
    if (!helper.Get()) {
      // Added to the task's own object and found there by a later run, so only a newly made helper
      // needs injecting.
      helper.Reset(&Owner().AddComponent<GameVariableImageHelper>());
      if (_container) _container->Inject(*helper);
    }
    // By name, looked up again after each download: the map may change while one runs.
    std::vector<std::string> names;
    // Only the names are copied, since iterating the map itself across a suspension would break if
    // an entry were added or removed.
    for (const auto& entry : _dynamicModel->GetGameVariables()) names.push_back(entry.first);
    for (const std::string& name : names) {
      auto& variables = _dynamicModel->GetGameVariables();
      auto found = variables.find(name);
      // The variable was removed while an earlier picture was downloading.
      if (found == variables.end()) continue;
      GameVariableModel& variable = found->second;
      // The marker in the name overrides the type the variable came with, and the change is
      // written back to the model.
      if (name.find("+ImageSprite") != std::string::npos) variable.Type = GameVariableType::TYPE_IMAGE;
      // Pictures are fetched one at a time. The helper is checked on each pass because it can be
      // destroyed during a wait.
      if (variable.Type == GameVariableType::TYPE_IMAGE && helper.Get()) co_await helper->Download(variable);
    }
  }
  // Also reached when there is no dynamic model or no image to fetch.
  Complete();
}

}  // namespace framework
