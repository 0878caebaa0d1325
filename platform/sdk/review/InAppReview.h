#pragma once
// Stand-in of the store's in-app review flow. Requesting the flow plays `request` (Answer
// gives the review info; Fail and Refuse fail with their reason; Late answers N frames
// later; Never leaves it open); launching it plays `launch` the same way. Every call is
// recorded.
#include <functional>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class InAppReview {
 public:
  // success, and the error code's name ("NO_ERROR" on success)
  using Done = std::function<void(bool success, const std::string& error)>;

  static InAppReview& Shared();

  void RequestReviewFlow(Done done);
  void LaunchReviewFlow(Done done);

  ScriptedBehaviour request;
  ScriptedBehaviour launch;
  SdkCallLog calls{"review"};

  void Reset();
};

}  // namespace platform::sdk
