#pragma once
// The player as the rest of the game sees it: the level run, boosters, props and the HUD
// never talk to the snake directly.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace platform {
class Transform;
}

namespace game {

class ICollectable;

// What the level run's start sequence does with the follow camera.
class IPlayerCamera {
 public:
  virtual ~IPlayerCamera() = default;
  virtual bool IsCameraOrthographic() const = 0;
  virtual platform::Vec3 CameraFollowOffset() const = 0;
  virtual void CameraFollowOffset(const platform::Vec3& offset) = 0;
  virtual float CameraOrthographicSize() const = 0;
  virtual void CameraOrthographicSize(float size) = 0;
};

// What the boosters ask of the player and do to it.
class IPlayerBoosterTarget {
 public:
  virtual ~IPlayerBoosterTarget() = default;
  virtual bool IsInvulnerable() const = 0;
  virtual float InvincibilityTimeLeft() const = 0;
  virtual bool IsMagnetActive() const = 0;
  virtual void RemoveLastSegments(int count) = 0;
  virtual void ActivateSpeedBoost(float multiplier, float duration) = 0;
  virtual void ActivateInvulnerability(float duration) = 0;
  virtual void ActivateRewind() = 0;
  virtual void ActivateMagnet(float duration) = 0;
  virtual float MagnetProgress(float duration) const = 0;
  virtual void OnLevelUp(int amount) = 0;
};

// What the level run does with the player from its placing to the level's end.
class IPlayerLevelRun {
 public:
  virtual ~IPlayerLevelRun() = default;
  virtual platform::Transform* Visual() const = 0;
  virtual platform::Transform* LastSegmentVisual() const = 0;
  virtual bool Stopped() const = 0;
  virtual float DistanceTraveled() const = 0;
  virtual void SetStopped(bool stopped) = 0;
  virtual void SpawnAndInitilizeRecording(const platform::Vec3& newPosition, const platform::Quat& newRotation) = 0;
  virtual void OnEndOfStartSequence() = 0;
  virtual void Win() = 0;
  virtual void Lose() = 0;
};

// The whole player: its clients' parts and what the rest of the game reads.
class IPlayerController : public IPlayerCamera, public IPlayerBoosterTarget, public IPlayerLevelRun {
 public:
  virtual int CurrentLevel() const = 0;
  // The player's root; none once its object is gone.
  virtual platform::Transform* Transform() const = 0;
  virtual platform::Vec3 DesiredVelocity() const = 0;
  // False when the collectable refused (its Collect did not start): nothing is credited.
  virtual bool Collect(ICollectable& collectable) = 0;
  virtual void OnUpdateLevelVisual(float progress) = 0;
  virtual void DisableLevelUpVisuals() = 0;
};

// Base of both player implementations; answers Transform itself.
class PlayerControllerBase : public platform::Component, public IPlayerController {
 public:
  platform::Transform* Transform() const final;
};

}  // namespace game
