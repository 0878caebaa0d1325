/*
 * Start-up steps that connect the telemetry queue to the framework. Each task looks up its
 * services in Inject, does its work in DoStart and completes in the same call, even when a service
 * is absent. The data provider has to be installed before the session start step, because the use
 * cases drop an event when the queue has no provider.
 */
#include "framework/services/telemetry/BiGameEventTasks.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

// Shared by all instances, so it outlives a single task. As it starts at 0, a statistic of 0
// counts as already seen.
int32_t TaskSendBiGameEventSessionStart::_lastSessions = 0;

void TaskEnableBiGameEventAutoSend::Describe(platform::serial::Fields<TaskEnableBiGameEventAutoSend>& f) {
  f.Base<Task>();
}

void TaskEnableBiGameEventAutoSend::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _system = container.TryResolve<IBiGameEventSystem>();
}

void TaskEnableBiGameEventAutoSend::DoStart() {
  // Initialize switches auto send off again, so this step belongs after it.
  if (_system) _system->EnableAutoSend();
  Complete();
}

void TaskSendBiGameEventSessionStart::Describe(platform::serial::Fields<TaskSendBiGameEventSessionStart>& f) {
  f.Base<Task>();
}

void TaskSendBiGameEventSessionStart::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _system = container.TryResolve<IBiGameEventSystem>();
  _useCases = container.TryResolve<BiGameEventUseCases>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
}

void TaskSendBiGameEventSessionStart::DoStart() {
  const auto statistic =
      _dynamicModel ? _dynamicModel->GetStatistic(BiGameEventUseCases::NUM_SESSIONS) : nullptr;
  // If the first run sees 4, a second run with 4 completes without an event and one with 5 queues
  // again. Without a statistic this exit is not taken.
  if (statistic && statistic->GetIntValue() == _lastSessions) {
    Complete();
    return;
  }
  _lastSessions = statistic ? statistic->GetIntValue() : 0;
  if (_useCases) _useCases->EnqueueSessionStart();
  // Sends everything waiting in the queue, not just the new event.
  if (_system) _system->ForceSendEvents();
  Complete();
}

// Gives one entry in either case, an empty text when there is no user.
std::vector<std::string> CoreBiGameEventProvider::GetPlayerTags() {
  return {_user ? _user->player_tag_1() : std::string()};
}

std::map<std::string, double> CoreBiGameEventProvider::GetCurrentResources() {
  std::map<std::string, double> resources;
  if (!_user) return resources;
  for (const auto& [name, amount] : _user->resources) resources.emplace(name, amount.Value());
  return resources;
}

// Fills in only the context. The caller adds name, values and parameters, and the queue stamps id
// and time.
BiGameEventModel CoreBiGameEventProvider::CreateEventModelBase() {
  BiGameEventModel event;
  event.ads_viewed = GetAdsViewed();
  event.noads = GetNoAds();
  event.player_tags = GetPlayerTags();
  event.current_resources = GetCurrentResources();
  event.current_subgoals = GetCurrentSubGoals();
  event.current_goal = GetCurrentGoal();
  return event;
}

void TaskSetBiGameEventDataProvider::Describe(platform::serial::Fields<TaskSetBiGameEventDataProvider>& f) {
  f.Base<Task>();
}

void TaskSetBiGameEventDataProvider::Inject(platform::di::Container& container) {
  Task::Inject(container);
  _system = container.TryResolve<IBiGameEventSystem>();
  _user = container.TryResolve<UserModel>();
}

void TaskSetBiGameEventDataProvider::DoStart() {
  if (_system) _system->SetDataProvider(std::make_shared<CoreBiGameEventProvider>(_user));
  Complete();
}

}  // namespace framework
