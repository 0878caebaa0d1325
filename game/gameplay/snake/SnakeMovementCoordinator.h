#pragma once
// Reads the brain each frame, turns the wanted direction into a target rotation and
// speed, and moves the head's body each physics step. Also carries the short forced
// reversal of a snake that bumped into something it may not eat.
#include "game/gameplay/snake/SnakeBrains.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Rigidbody;
}

namespace game {


class SnakeMovementCoordinator {
 public:
  SnakeMovementCoordinator() = default;
  SnakeMovementCoordinator(platform::Rigidbody* rigidBody, ISnakeBrain* brain, float baseSpeed, float acceleration,
                           float rotationSpeed, float inputThreshold);

  void TickUpdate(float deltaTime, float speedMultiplier);
  // True when the body was moved.
  bool TickFixed(float fixedDeltaTime);
  void SnapTo(const platform::Vec3& position, const platform::Quat& rotation);
  void SetStopped(bool stopped);
  void ApplyForcedDirection(const platform::Vec3& direction, float duration);
  void SetLevelRestrictionSoundEnabled(bool enabled) { _playLevelRestrictionSound = enabled; }
  void SetBaseSpeed(float baseSpeed);
  void UpdateSettings(float baseSpeed, float acceleration, float rotationSpeed, float inputThreshold);
  bool UpdateForcedMovement(float deltaTime);
  // A level edge the snake touched in the last physics step: the next step does not
  // carry the body further out through it, so the snake slides along the edge while its
  // bounce turns it back (a turn takes longer than crossing a thin edge). Two at a corner.
  void HoldAtEdge(const platform::Vec3& outward);

  bool IsStopped() const { return _stopped; }
  platform::Vec3 DesiredVelocity() const { return _desiredVelocity; }
  float DistanceTraveled() const { return _distanceTraveled; }
  bool HasRigidBody() const { return _rigidBody.Get() != nullptr; }
  float CurrentSpeed() const { return _currentSpeed; }
  float BaseSpeed() const { return _baseSpeed; }
  platform::Quat TargetRotation() const { return _targetRotation; }

  static platform::Quat EnsureValidRotation(const platform::Quat& candidate, const platform::Quat& fallback);

 private:
  platform::Ref<platform::Rigidbody> _rigidBody;
  platform::Ref<ISnakeBrain> _brain;
  float _baseSpeed = 0;
  float _acceleration = 0;
  float _rotationSpeed = 0;
  float _inputThreshold = 0;
  bool _stopped = false;
  float _currentSpeed = 0;
  platform::Vec3 _previousPosition{0};
  platform::Quat _targetRotation{1, 0, 0, 0};
  platform::Vec3 _targetPosition{0};
  platform::Vec3 _desiredVelocity{0};
  platform::Vec3 _inputDirection{0};
  platform::Vec3 _forcedDirection{0};
  float _forcedDirectionTimeLeft = 0;
  platform::Vec3 _edgeNormals[2]{};
  int _edgeCount = 0;
  bool _playLevelRestrictionSound = true;
  float _distanceTraveled = 0;
};

}  // namespace game
