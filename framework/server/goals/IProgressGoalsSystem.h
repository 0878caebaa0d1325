#pragma once
// Milestone reports to the game server. Each is one fire-and-forget call: no retry beyond
// the call engine's own tries, and a failed report is dropped; only the goal and event
// reports hand their outcome to a caller's handlers (either may be empty).
#include <string>

#include "framework/server/engine/CallBase.h"

namespace framework {

class IProgressGoalsSystem {
 public:
  virtual ~IProgressGoalsSystem() = default;
  virtual void SendGoal(const std::string& goalId) = 0;
  virtual void SendGoalWithExtraData(const std::string& goalId, const std::string& extraData, const std::string& tag2,
                                     const std::string& tag3, const std::string& tag4, CallBase::Action onSuccess,
                                     CallBase::Action onFail) = 0;
  virtual void SendEventCompletedWithExtraData(const std::string& eventId, const std::string& extraData,
                                               const std::string& tag2, const std::string& tag3,
                                               const std::string& tag4, CallBase::Action onSuccess,
                                               CallBase::Action onFail) = 0;
  virtual void SendAdViewed(double revenue, const std::string& extra_info) = 0;
  virtual void SendNoAdsConverted() = 0;
};

}  // namespace framework
