/*
 * Turns game happenings into named telemetry records. Each method starts from the context record
 * of the queue's data provider, adds a name, values and parameters, and hands it to the queue;
 * without a queue or provider the event is dropped silently. Most go through Enqueue, while the
 * end of session event goes to the queue's session list and the goal duration event also reads and
 * resets a tracker. Values and parameters have no labels, so their order is part of the format.
 */
#include "framework/services/telemetry/BiGameEventUseCases.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/services/telemetry/ActiveTimeTracker.h"
#include "platform/di/Container.h"

namespace framework {

BiGameEventUseCases::BiGameEventUseCases(std::shared_ptr<IBiGameEventSystem> biGameEventSystem,
                                         std::shared_ptr<IGameDynamicModel> dynamicModel,
                                         std::shared_ptr<const CoreServerSettings> serverSettings)
    : _biGameEventSystem(std::move(biGameEventSystem)),
      _dynamicModel(std::move(dynamicModel)),
      _serverSettings(std::move(serverSettings)) {}

// Services that are not bound stay null, and the methods cope with that.
std::shared_ptr<BiGameEventUseCases> BiGameEventUseCases::Create(platform::di::Container& container) {
  return std::make_shared<BiGameEventUseCases>(container.TryResolve<IBiGameEventSystem>(),
                                               container.TryResolve<IGameDynamicModel>(),
                                               container.TryResolve<CoreServerSettings>());
}

// A provider that is not null implies a queue that is not null, which is why callers use
// _biGameEventSystem without a check of its own.
std::shared_ptr<IBiGameEventModelProvider> BiGameEventUseCases::Provider() const {
  return _biGameEventSystem ? _biGameEventSystem->DataProvider() : nullptr;
}

// Gives 0 both without a model and without the statistic, so a record cannot tell these from a
// real count of zero.
int32_t BiGameEventUseCases::Sessions() const {
  if (!_dynamicModel) return 0;
  const auto statistic = _dynamicModel->GetStatistic(NUM_SESSIONS);
  return statistic ? statistic->GetIntValue() : 0;
}

std::string BiGameEventUseCases::SessionId() const { return _serverSettings ? _serverSettings->session() : ""; }

// The name, values and parameters replace whatever the provider put there, and the rest of its
// context is kept.
void BiGameEventUseCases::Enqueue(const char* name, std::vector<double> values, std::vector<std::string> params) {
  const std::shared_ptr<IBiGameEventModelProvider> provider = Provider();
  if (!provider) return;
  BiGameEventModel event = provider->CreateEventModelBase();
  event.event_name = name;
  event.event_values = std::move(values);
  event.event_params = std::move(params);
  _biGameEventSystem->EnqueueEvent(std::move(event));
}

void BiGameEventUseCases::EnqueueGoalEvent() { Enqueue(GOAL_REACHED_EVENT_NAME, {}, {}); }

// The session count is the only value: in the fourth session the record carries {4}.
void BiGameEventUseCases::EnqueueSessionStart() { Enqueue("session_start", {static_cast<double>(Sessions())}, {}); }

// The resource comes first, then the extra parameters. A SINK of 50 "coins" with {"shop"} becomes
// "sink" with {50} and {"coins", "shop"}. Any type other than SINK is written as "earn".
void BiGameEventUseCases::EnqueueResourceEvent(eResourceEventType eventType, double amount,
                                               const std::string& resource,
                                               const std::vector<std::string>& eventParams) {
  std::vector<std::string> params{resource};
  params.insert(params.end(), eventParams.begin(), eventParams.end());
  Enqueue(eventType == eResourceEventType::SINK ? "sink" : "earn", {amount}, std::move(params));
}

// Can be called repeatedly during a session with the total so far: calls with 30 and then 90 leave
// one record holding 90.
void BiGameEventUseCases::EnqueueEndSessionEvent(double sessionTime) {
  const std::shared_ptr<IBiGameEventModelProvider> provider = Provider();
  if (!provider) return;
  BiGameEventModel event = provider->CreateEventModelBase();
  event.event_name = "playtime";
  event.event_values = {sessionTime, static_cast<double>(Sessions())};
  // The session id is the only parameter, and the queue relies on it twice: to find the record to
  // replace, and to hold it back while that session is running.
  event.event_params = {SessionId()};
  _biGameEventSystem->EnqueueSessionEvent(std::move(event));
}

void BiGameEventUseCases::EnqueueGoalDurationEvent() {
  const std::shared_ptr<IBiGameEventModelProvider> provider = Provider();
  // Returning here leaves the tracker alone, so its time is not lost and goes into a later record.
  if (!provider || !_goalTracker) return;
  const double time = _goalTracker->GetActiveTime();
  BiGameEventModel event = provider->CreateEventModelBase();
  event.event_name = "ingoal_time";
  event.event_values = {time, static_cast<double>(Sessions())};
  // A record without sub-goals writes an empty text in its place.
  event.event_params = {event.current_goal, event.current_subgoals.empty() ? std::string() : event.current_subgoals[0],
                        SessionId()};
  _biGameEventSystem->EnqueueEvent(std::move(event));
  // Reset only after the time has been handed over, so that consecutive records don't count the
  // same time twice.
  _goalTracker->ResetActiveTime();
}

// The provider decides whether the objective is recorded, and it is asked on every call. With
// CoreBiGameEventProvider, which answers false, nothing is queued.
void BiGameEventUseCases::EnqueueUniqueObjectiveEvent(const std::string& objectiveName,
                                                      const std::vector<double>& values,
                                                      const std::vector<std::string>& parameters) {
  const std::shared_ptr<IBiGameEventModelProvider> provider = Provider();
  if (!provider || !provider->ShouldStoreUniqueEvent(objectiveName)) return;
  std::vector<std::string> params{objectiveName};
  params.insert(params.end(), parameters.begin(), parameters.end());
  Enqueue("unique_objective", values, std::move(params));
}

// Has no such check, so each call enqueues an event, with the objective's name ahead of the given
// parameters.
void BiGameEventUseCases::EnqueueMultipleObjectiveEvent(const std::string& objectiveName,
                                                        const std::vector<double>& values,
                                                        const std::vector<std::string>& parameters) {
  std::vector<std::string> params{objectiveName};
  params.insert(params.end(), parameters.begin(), parameters.end());
  Enqueue("multiple_objective", values, std::move(params));
}

// The price is the single value and the parameters pass through unchanged, as for interstitials
// below.
void BiGameEventUseCases::EnqueueRewardedAdEvent(double price, const std::vector<std::string>& parameters) {
  Enqueue("ad_rewarded", {price}, parameters);
}

void BiGameEventUseCases::EnqueueInterstitialAdEvent(double price, const std::vector<std::string>& parameters) {
  Enqueue("ad_interstitial", {price}, parameters);
}

void BiGameEventUseCases::EnqueueBannerAdEvent(double price) { Enqueue("ad_banner", {price}, {}); }

// Carries no values. Message, stack trace and type keep their places even when one of them is
// empty.
void BiGameEventUseCases::EnqueueErrorEvent(const std::string& errorMessage, const std::string& stackTrace,
                                            const std::string& errorType) {
  Enqueue(ERROR_EVENT_NAME, {}, {errorMessage, stackTrace, errorType});
}

}  // namespace framework
