#pragma once
// Movement behaviours of collectables: the configurable animal (flee from a snake big
// enough to eat it, return home, patrol, or turn / hop / walk at random intervals) and the
// level edges that keep it inside.
#include "game/gameplay/collectables/CollectableSystem.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"

namespace game {


// A level edge with a collider; animals that would step into it are turned back.
class TerrainBoundary : public platform::Component {
 public:
  platform::Vec3 _avoidancePoint{0};
  platform::Vec3 AvoidancePoint() const { return _avoidancePoint; }
  platform::Vec3 GetWorldAvoidancePoint() const;
  static void Describe(platform::serial::Fields<TerrainBoundary>& f);
};

// The growth gate the behaviours read, without knowing the snake: the player's current
// milestone index, or -1 when unknown. Set by the snake library.
using MilestoneReader = int (*)(platform::Transform& player);
void SetPlayerMilestoneReader(MilestoneReader reader);
int ReadPlayerMilestone(platform::Transform& player);

class CollectableGenericBehaviour : public CollectibleBehaviour {
 public:
  static constexpr int s_MaxDirectionRetries = 5;
  bool _shouldFleeFromPlayer = true;
  float _playerDetectionRadius = 5;
  float _fleeSpeed = 3;
  float _fleeTime = 2;
  float _fleeTimeToReturn = 1;
  float _returnSpeed = 2;
  bool _enableTerrainAvoidance = true;
  bool _enableDecisionMaking = true;
  platform::Vec2 _decisionIntervalRange{2, 4};
  bool _allowOrientationChanges = true;
  float _orientationTurnSpeed = 360;
  bool _allowJump = true;
  float _jumpDistance = 1;
  float _jumpHeight = 0.5f;
  float _jumpDuration = 0.75f;
  bool _allowMovement = true;
  float _movementDuration = 1.5f;
  float _movementSpeed = 1.5f;
  bool _useFixedDirection = false;
  platform::Vec3 _fixedDirection{0, 0, 1};
  float _fixedSpeed = 1;
  float _fixedDirectionDuration = 0;

  void OverrideInitialPosition(const platform::Vec3& newPosition);
  bool IsFleeing() const { return _isFleeing; }
  platform::Vec3 InitialPosition() const { return _initialPosition; }

  void OnActivated() override;
  void OnTick(float deltaTime) override;
  void OnCollected() override { ResetState(); }
  void OnDeactivated() override { ResetState(); }

  static void Describe(platform::serial::Fields<CollectableGenericBehaviour>& f);

 private:
  void ResetState();
  bool RunFlee(float dt);
  void FleeStep(float dt, bool threat);
  void StopFlee();
  void ScheduleDecision();
  void TakeDecision();
  void Advance(float dt);
  void Patrol(float dt);
  // Moves on the plane at home height; a step into a level edge is refused and reported.
  bool MoveTo(platform::Vec3 position);
  void Face(const platform::Vec3& direction);
  platform::Vec3 RandomDirection() const;

  platform::Ref<platform::Transform> _playerTransform;
  platform::Vec3 _initialPosition{0};
  bool _hasInitialPosition = false;
  bool _isFleeing = false;
  float _fleeTimer = 0;
  bool _isWaitingToReturn = false;
  float _timeSincePlayerLost = 0;
  bool _isReturningToOrigin = false;
  platform::Vec3 _currentFleeDirection{0};
  float _decisionTimer = 0;
  bool _isRotating = false;
  platform::Quat _targetRotation{1, 0, 0, 0};
  bool _isJumping = false;
  float _jumpTimer = 0;
  platform::Vec3 _jumpStartPosition{0};
  platform::Vec3 _jumpTargetPosition{0};
  bool _isMoving = false;
  float _movementTimer = 0;
  platform::Vec3 _movementDirection{0};
  bool _fixedMovementForward = true;
  float _fixedLegTimer = 0;
};

}  // namespace game
