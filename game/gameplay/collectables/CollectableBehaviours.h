#pragma once
// Movement behaviours of collectables: the configurable animal (flee from a snake big
// enough to eat it, return home, patrol, or turn / hop / walk at random intervals), the
// simpler flee-and-return one, the level edges that keep animals inside, and the relay
// through which the behaviours' events drive an animal's animators.
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/collectables/CollectableSystem.h"
#include "platform/core/Math.h"
#include "platform/engine/EventBinding.h"
#include "platform/engine/Ref.h"

namespace platform {
class Animator;
class Collider;
}  // namespace platform

namespace platform {
struct Collision;
}

namespace game {

class CollectableGenericBehaviour;

// A level edge with a collider; animals that would step into it are turned back. The
// enabled edges are kept in a list, so an animal's step needs no physics query.
class TerrainBoundary : public platform::Component {
 public:
  platform::Vec3 _avoidancePoint{0};
  platform::Vec3 AvoidancePoint() const { return _avoidancePoint; }
  platform::Vec3 GetWorldAvoidancePoint() const;
  static void Describe(platform::serial::Fields<TerrainBoundary>& f);

  // Whether a sphere reaches an enabled collider of this edge.
  bool Reaches(const platform::Vec3& center, float radius);
  // The enabled edges of every engine, in order of enabling.
  static const std::vector<platform::Ref<TerrainBoundary>>& Enabled() { return s_Enabled; }

  void OnCollisionEnter(const platform::Collision& collision) override { Push(collision); }
  void OnCollisionStay(const platform::Collision& collision) override { Push(collision); }
  void OnTriggerEnter(platform::Collider& other) override { Push(other, nullptr); }
  void OnTriggerStay(platform::Collider& other) override { Push(other, nullptr); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Push(const platform::Collision& collision);
  void Push(platform::Collider& other, const platform::Vec3* preferredDirection);

  // The object's colliders with their world boxes, taken again when the object moves or
  // its components change.
  struct Edge {
    platform::Ref<platform::Collider> collider;
    platform::Bounds bounds;
  };
  std::vector<Edge> _edges;
  uint64_t _edgesVersion = 0;
  uint32_t _edgesComponents = 0;
  static inline std::vector<platform::Ref<TerrainBoundary>> s_Enabled;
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
  float _terrainAvoidanceSpeed = 2;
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

  // Handlers bound in content, each called without arguments.
  platform::EventBinding _onFleeStarted;
  platform::EventBinding _onFleeStopped;
  platform::EventBinding _onReturnToOriginStarted;
  platform::EventBinding _onDecisionTaken;
  platform::EventBinding _onJumpStarted;
  platform::EventBinding _onJumpFinished;
  platform::EventBinding _onMovementStarted;
  platform::EventBinding _onMovementStopped;
  platform::EventBinding _onFixedMovementActivated;

  void OverrideInitialPosition(const platform::Vec3& newPosition);
  // Pushes it back from a level edge; preferredDirection, when non-zero, is where to go.
  void HandleTerrainBoundaryCollision(const TerrainBoundary& boundary, const platform::Collider* sourceCollider,
                                      const platform::Vec3* preferredDirection = nullptr);
  bool IsFleeing() const { return _isFleeing; }
  bool IsWaitingToReturn() const { return _isWaitingToReturn; }
  bool IsReturningToOrigin() const { return _isReturningToOrigin; }
  bool IsJumping() const { return _isJumping; }
  bool IsMoving() const { return _isMoving; }
  platform::Vec3 InitialPosition() const { return _initialPosition; }
  const std::string& FleeSoundId() const { return _fleeSoundId; }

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
  void StartFleeSound();
  void AdvanceFleeSound(float dt);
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
  bool _fixedMovementTriggered = false;
  bool _fixedMovementForward = true;
  float _fixedLegTimer = 0;
  float _fleeSoundTimer = 0;
  float _fleeSoundDelay = 0;
  std::string _fleeSoundId;
};

// Runs from the player's snake while it is near and big enough to eat it (or while
// nothing tells how big it is), for at most _maximumFleeTime, then waits and walks home.
class CollectibleFleeFromPlayerBehaviour : public CollectibleBehaviour {
 public:
  float _detectionRadius = 3;
  float _fleeSpeed = 2.5f;
  float _returnSpeed = 2;
  float _maximumFleeTime = 2;
  float _minimumStopTimeAfterFlee = 0.5f;

  void OnActivated() override;
  void OnTick(float deltaTime) override;
  void OnDeactivated() override;

  bool IsFleeing() const { return _isFleeing; }
  bool IsWaitingAfterFlee() const { return _isWaitingAfterFlee; }
  platform::Vec3 InitialPosition() const { return _initialPosition; }
  static void Describe(platform::serial::Fields<CollectibleFleeFromPlayerBehaviour>& f);

 private:
  platform::Vec3 _initialPosition{0};
  bool _isFleeing = false;
  float _timeSinceFleeStarted = 0;
  bool _isWaitingAfterFlee = false;
  float _timeSinceStopStarted = 0;
};

// Relays animation parameters to the listed animators that exist and are active. Content
// binds the behaviours' events to it: the operation is the call, the argument its
// parameters separated by commas ("Speed,1.5", "Run,true", "Jump,Idle").
class CollectableAnimatorProxy : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Animator>> _animators;

  void SetFloat(std::string_view name, float value);
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // "first,second": sets the trigger first and resets second; fewer parts do nothing.
  void SetTriggerAndResetOther(std::string_view list);

  bool OnEvent(const std::string& name, const std::string& argument) override;
  static void Describe(platform::serial::Fields<CollectableAnimatorProxy>& f);

 private:
  template <class F>
  void ForEachActive(std::string_view name, F&& apply);
};

}  // namespace game
