/*
 * Takes one scripted behaviour per feedback, so steps queued for several feedbacks are used up in
 * order, and records the call whether the device vibrates or not.
 */
#include "platform/sdk/haptics/HapticFeedback.h"

#include <string>

namespace platform::sdk {

HapticFeedback& HapticFeedback::Shared() {
  static HapticFeedback device;
  return device;
}

void HapticFeedback::Perform(int feedbackConstant) {
  if (behaviour.Next().kind == Behaviour::Kind::Answer)
    calls.Record("PerformHapticFeedback", {{"constant", std::to_string(feedbackConstant)}});
  else
    calls.Record("PerformHapticFeedback", {{"constant", std::to_string(feedbackConstant)}, {"felt", "false"}});
}

}  // namespace platform::sdk
