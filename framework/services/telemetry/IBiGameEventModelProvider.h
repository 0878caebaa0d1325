#pragma once
// How the game supplies the context of every queued event: the queue and the event
// builders ask it for a new event already filled with the current context.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventModel.h"

namespace framework {

class IBiGameEventModelProvider {
 public:
  virtual ~IBiGameEventModelProvider() = default;
  virtual std::string GetCurrentGoal() = 0;
  virtual std::vector<std::string> GetCurrentSubGoals() = 0;
  virtual bool GetNoAds() = 0;
  virtual int32_t GetAdsViewed() = 0;
  virtual std::vector<std::string> GetPlayerTags() = 0;
  virtual int32_t GetVariant() = 0;
  virtual std::map<std::string, double> GetCurrentResources() = 0;
  virtual BiGameEventModel CreateEventModelBase() = 0;
  virtual bool ShouldStoreUniqueEvent(const std::string& eventName) = 0;
};

}  // namespace framework
