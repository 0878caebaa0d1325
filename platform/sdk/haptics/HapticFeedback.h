#pragma once
// Stand-in of the device's haptic feedback: records each feedback with its constant.
// `behaviour` plays the device: anything but Answer is a device that does not vibrate,
// and the recorded call says "felt": "false".
#include "platform/sdk/ScriptedBehaviour.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

class HapticFeedback {
 public:
  // The device's constants of a feedback.
  static constexpr int LONG_PRESS = 0;
  static constexpr int VIRTUAL_KEY = 1;
  static constexpr int CONTEXT_CLICK = 6;

  static HapticFeedback& Shared();

  void Perform(int feedbackConstant);

  ScriptedBehaviour behaviour;
  SdkCallLog calls{"haptics"};
};

}  // namespace platform::sdk
