/*
 * Three strengths of feedback funnel into one gate, which checks the player's switch and then the
 * spacing before it asks the device to vibrate. The time of the last feedback is static, so
 * callers everywhere share one wait.
 */
#include "framework/services/haptics/HapticsSystem.h"

#include "platform/engine/Time.h"
#include "platform/sdk/haptics/HapticFeedback.h"
#include "platform/system/Preferences.h"

namespace framework {

float HapticsSystem::_lastVibrationTime = 0;

bool HapticsSystem::IsVibrationEnabled() {
  return platform::Preferences::Current().GetInt(VIBRATION_ENABLED_PLAYER_PREFS_INDEX, 1) == 1;
}

void HapticsSystem::ToogleVibration(bool enable) {
  platform::Preferences::Current().SetInt(VIBRATION_ENABLED_PLAYER_PREFS_INDEX, enable ? 1 : 0);
}

bool HapticsSystem::CanVibrate() {
  // With the last feedback at 1.0, a call at 1.1 is refused and one at 1.3 passes.
  return static_cast<float>(platform::Time::TimeSinceStart()) - _lastVibrationTime >= MAX_TIME_BETWEEN_VIBRATIONS;
}

void HapticsSystem::LightFeedback() { Feedback(platform::sdk::HapticFeedback::CONTEXT_CLICK); }
void HapticsSystem::MediumFeedback() { Feedback(platform::sdk::HapticFeedback::VIRTUAL_KEY); }
void HapticsSystem::HeavyFeedback() { Feedback(platform::sdk::HapticFeedback::LONG_PRESS); }

void HapticsSystem::Feedback(int feedbackConstant) {
  if (!IsVibrationEnabled() || !CanVibrate()) return;
  // Stamped only once both checks pass, so a refused request does not lengthen the wait.
  _lastVibrationTime = static_cast<float>(platform::Time::TimeSinceStart());
  platform::sdk::HapticFeedback::Shared().Perform(feedbackConstant);
}

}  // namespace framework
