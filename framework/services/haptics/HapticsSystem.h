#pragma once
// Haptic feedback with the player's switch (an integer preference, on when absent) and at
// least MAX_TIME_BETWEEN_VIBRATIONS of engine time between two feedbacks.
namespace framework {

class HapticsSystem {
 public:
  static constexpr const char* VIBRATION_ENABLED_PLAYER_PREFS_INDEX = "49c1c86c4dbbbe63d7522ee8395fc5f0";
  static constexpr float MAX_TIME_BETWEEN_VIBRATIONS = 0.25f;

  static bool IsVibrationEnabled();
  static void ToogleVibration(bool enable);
  static void LightFeedback();
  static void MediumFeedback();
  static void HeavyFeedback();
  static bool CanVibrate();

  // Engine seconds of the last feedback; for tests.
  static float _lastVibrationTime;

 private:
  static void Feedback(int feedbackConstant);
};

}  // namespace framework
