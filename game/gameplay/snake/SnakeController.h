#pragma once
// The root component of every snake. This cut carries what the level flow needs of the
// player: the start pose, the stop switch, the camera zoom through the rig, and the timed
// states the boosters ask about (magnet, speed boost, invulnerability). Steering, the
// path, the segments and eating come with the snake's own parts.
#include "game/gameplay/shell/IPlayerController.h"
#include "game/gameplay/snake/SnakeCameraRig.h"
#include "platform/serial/Fwd.h"

namespace game {

class SnakeController : public PlayerControllerBase {
 public:
  float speed = 5;
  float acceleration = 5;
  float inputThreshold = 0.1f;
  float rotationSpeed = 2;

  int CurrentLevel() const override { return _level; }
  platform::Transform* Visual() const override;
  platform::Transform* LastSegmentVisual() const override;
  bool Stopped() const override { return _stopped; }
  bool IsCameraOrthographic() const override { return _cameraRig.IsOrthographic(); }
  platform::Vec3 CameraFollowOffset() const override { return _cameraRig.FollowOffset(); }
  void CameraFollowOffset(const platform::Vec3& offset) override { _cameraRig.FollowOffset(offset); }
  float CameraOrthographicSize() const override { return _cameraRig.OrthographicSize(); }
  void CameraOrthographicSize(float size) override { _cameraRig.OrthographicSize(size); }
  float DistanceTraveled() const override { return _distanceTraveled; }
  platform::Vec3 DesiredVelocity() const override { return platform::Vec3(0); }
  bool IsInvulnerable() const override { return _invulnerableTime > 0; }
  float InvincibilityTimeLeft() const override { return _invulnerableTime; }
  bool IsMagnetActive() const override { return _magnetTime > 0; }
  void SetStopped(bool stopped) override { _stopped = stopped; }
  void SpawnAndInitilizeRecording(const platform::Vec3& newPosition, const platform::Quat& newRotation) override;
  void OnEndOfStartSequence() override;
  void Collect(ICollectable&) override {}
  void RemoveLastSegments(int) override {}
  void ActivateSpeedBoost(float multiplier, float duration) override;
  void ActivateInvulnerability(float duration) override;
  void ActivateRewind() override {}
  void ActivateMagnet(float duration) override;
  float MagnetProgress(float duration) const override;
  void OnUpdateLevelVisual(float) override {}
  void DisableLevelUpVisuals() override {}
  void OnLevelUp(int) override {}
  void Win() override { _stopped = true; }
  void Lose() override { _stopped = true; }

  bool StartSequenceEnded() const { return _startSequenceEnded; }
  float SpeedMultiplier() const { return _speedBoostTime > 0 ? _speedMultiplier : 1.0f; }
  SnakeCameraRig& CameraRig() { return _cameraRig; }

  static void Describe(platform::serial::Fields<SnakeController>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  SnakeCameraRig _cameraRig;
  int _level = 1;
  bool _stopped = true;
  bool _startSequenceEnded = false;
  float _distanceTraveled = 0;
  float _invulnerableTime = 0;
  float _magnetTime = 0;
  float _speedBoostTime = 0;
  float _speedMultiplier = 1;
};

}  // namespace game
