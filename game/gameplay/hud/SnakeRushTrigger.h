#pragma once
// Rush waves: when the player's snake grows to a rush level, the objects of that level
// (as a rule more computer-driven snakes) are switched on, snakes among them too near the
// player are moved away first, "snake_rush" plays and the HUD shows its rush title. Each
// rush level fires once per level, and none once the level has ended.
//
// The trigger also offers two camera sequences that the rush itself never starts: a
// zoom-out and back, and a tour of focus targets. While one runs, the other snakes, the
// player and the countdown are held; each hold is released only by the sequence that
// made it, and the player and countdown not at all once the level has ended.
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class FollowCamera;
class SceneObject;
class Transform;
}

namespace game {

class SnakeController;
class SnakeLevelSystem;

// The marker of the HUD's rush title.
class SnakeRushTitle : public platform::Component {};

class SnakeRushTrigger : public platform::Component {
 public:
  static constexpr std::string_view RushSoundId = "snake_rush";

  struct RushLevel {
    int Level = 1;
    float ZoomOutSize = 30;
    float ZoomOutDuration = 0.5f;
    float HoldDuration = 1;
    float ZoomInDuration = 0.5f;
    float FocusTravelDuration = 0;  // 0 or less: the trigger's
    float FocusHoldDuration = 0;    // 0 or less: the trigger's
    std::vector<platform::Ref<platform::Transform>> FocusTargets;
    std::vector<platform::Ref<platform::SceneObject>> Objects;
    bool Consumed = false;

    static void Describe(platform::serial::Fields<RushLevel>& f);
  };

  platform::Ref<SnakeController> _snakeController;
  platform::Ref<SnakeLevelSystem> _levelSystem;
  platform::tween::Ease _zoomOutEase = platform::tween::Ease::OutQuad;
  platform::tween::Ease _zoomInEase = platform::tween::Ease::InQuad;
  float _focusTravelDuration = 1;
  float _focusHoldDuration = 1;
  platform::tween::Ease _focusMoveEase = platform::tween::Ease::InOutQuad;
  std::vector<RushLevel> _rushLevels;
  float _minimumPlayerDistance = 6;
  float _relocationRadius = 10;
  int _relocationAttempts = 8;

  // Handles a growth level change of the player's snake.
  void OnLevelChanged(int level, float milestoneProgress);

  // Camera sequences; each replaces whatever rush or sequence is running, and none starts
  // once the level has ended. The zoom goes out to the rush level's size and back to the
  // size the camera had when it began.
  void PlayZoomSequence(const RushLevel& rush);
  // Tours the targets in order and returns to the follow target; rush may be null (the
  // trigger's own durations).
  void PlayFocusSequence(const RushLevel* rush, const std::vector<platform::Transform*>& targets);
  // The rush level's own focus targets, else the visuals of the snakes among its objects;
  // each once, the player's snake left out.
  void GatherFocusTargets(const RushLevel& rush, std::vector<platform::Transform*>& out) const;
  bool IsSequenceRunning() const { return _rushRoutine.IsRunning(); }

  static void Describe(platform::serial::Fields<SnakeRushTrigger>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  void FindPlayerSnake();
  void Subscribe();
  void StartRush(RushLevel& rush);
  void StopActiveRush();
  platform::Routine RushRoutine(RushLevel* rush);
  void SwitchObjects(RushLevel& rush, bool on);
  void MoveAwayFromPlayer(SnakeController& snake);

  platform::Routine ZoomSequence(RushLevel rush);
  platform::Routine FocusSequence(float travel, float hold);
  platform::Routine CameraTour(float travel, float hold);
  platform::Routine MoveCameraTarget(platform::Transform& target, platform::Vec3 destination, float duration);
  platform::Routine AnimateCameraSize(float size, float duration, platform::tween::Ease ease);
  platform::FollowCamera* FindFollowCamera() const;
  // Stops the other active snakes, the player and the countdown, remembering what it stopped.
  void HoldForSequence();
  void ReleaseSequenceHolds();
  void RestoreCamera();
  void EndCameraTour();

  platform::RoutineHandle _rushRoutine;
  platform::tween::Tween _cameraTween;
  bool _cameraOverridden = false;
  float _cachedCameraSize = 0;
  bool _cameraControlSwitchedOff = false;
  bool _stoppedPlayer = false;
  bool _pausedCountdown = false;
  std::vector<platform::Ref<platform::Transform>> _focusTargetsBuffer;
  std::vector<platform::Ref<SnakeController>> _rushSnakesBuffer;
  // The tour's camera, what it followed and looked at before, and its stand-in target.
  platform::Ref<platform::FollowCamera> _tourCamera;
  platform::Ref<platform::Transform> _tourFollow, _tourLookAt;
  platform::Ref<platform::SceneObject> _tourTarget;
  RushLevel* _currentRush = nullptr;
  platform::Connection _levelChanged;
  std::vector<SnakeController*> _snakesBuffer;  // reused while switching a rush on
};

}  // namespace game
