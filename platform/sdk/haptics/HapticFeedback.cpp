#include "platform/sdk/haptics/HapticFeedback.h"

#include <string>

namespace platform::sdk {

HapticFeedback& HapticFeedback::Shared() {
  static HapticFeedback device;
  return device;
}

void HapticFeedback::Perform(int feedbackConstant) {
  calls.Record("PerformHapticFeedback", {{"constant", std::to_string(feedbackConstant)}});
}

}  // namespace platform::sdk
