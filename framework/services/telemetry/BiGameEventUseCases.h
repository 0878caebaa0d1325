#pragma once
// The builders of the named telemetry records. Each takes a base record from the queue's
// data provider, sets its name, values and parameters, and queues it; without a provider
// it does nothing. "sessions" is the statistic "NUM_SESSIONS" (0 when missing), the
// session id the current server session.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/IBiGameEventSystem.h"

namespace platform::di {
class Container;
}

namespace framework {

class IGameDynamicModel;
class CoreServerSettings;
class ActiveTimeTracker;

enum class eResourceEventType : int32_t { SINK = 0, EARN = 1 };

class BiGameEventUseCases {
 public:
  static constexpr const char* GOAL_REACHED_EVENT_NAME = "goal_reached";
  static constexpr const char* NUM_SESSIONS = "NUM_SESSIONS";
  static constexpr const char* ERROR_EVENT_NAME = "error";

  explicit BiGameEventUseCases(std::shared_ptr<IBiGameEventSystem> biGameEventSystem,
                               std::shared_ptr<IGameDynamicModel> dynamicModel = nullptr,
                               std::shared_ptr<const CoreServerSettings> serverSettings = nullptr);
  static std::shared_ptr<BiGameEventUseCases> Create(platform::di::Container& container);

  void EnqueueGoalEvent();
  void EnqueueSessionStart();
  void EnqueueResourceEvent(eResourceEventType eventType, double amount, const std::string& resource,
                            const std::vector<std::string>& eventParams = {});
  void EnqueueEndSessionEvent(double sessionTime);
  // The goal tracker's time since the previous record, then the tracker restarts; nothing
  // while no event game system has set its tracker.
  void EnqueueGoalDurationEvent();
  void EnqueueUniqueObjectiveEvent(const std::string& objectiveName, const std::vector<double>& values,
                                   const std::vector<std::string>& parameters);
  void EnqueueMultipleObjectiveEvent(const std::string& objectiveName, const std::vector<double>& values,
                                     const std::vector<std::string>& parameters);
  void EnqueueRewardedAdEvent(double price, const std::vector<std::string>& parameters);
  void EnqueueInterstitialAdEvent(double price, const std::vector<std::string>& parameters);
  void EnqueueBannerAdEvent(double price);
  // An "error" record with the message, stack trace and type as its parameters.
  void EnqueueErrorEvent(const std::string& errorMessage, const std::string& stackTrace, const std::string& errorType);

  // Set by the scene's event game system while it lives.
  void SetGoalTracker(std::shared_ptr<ActiveTimeTracker> tracker) { _goalTracker = std::move(tracker); }
  int32_t Sessions() const;

 private:
  std::shared_ptr<IBiGameEventModelProvider> Provider() const;
  void Enqueue(const char* name, std::vector<double> values, std::vector<std::string> params);
  std::string SessionId() const;

  std::shared_ptr<IBiGameEventSystem> _biGameEventSystem;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
  std::shared_ptr<const CoreServerSettings> _serverSettings;
  std::shared_ptr<ActiveTimeTracker> _goalTracker;
};

}  // namespace framework
