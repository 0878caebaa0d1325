#include "game/gameplay/collectables/CollectableBehaviours.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/IPlayerController.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

namespace {
MilestoneReader g_milestoneReader = nullptr;
}

void SetPlayerMilestoneReader(MilestoneReader reader) { g_milestoneReader = reader; }
int ReadPlayerMilestone(platform::Transform& player) { return g_milestoneReader ? g_milestoneReader(player) : -1; }

void TerrainBoundary::Describe(platform::serial::Fields<TerrainBoundary>& f) {
  f("_avoidancePoint", &TerrainBoundary::_avoidancePoint);
}

Vec3 TerrainBoundary::GetWorldAvoidancePoint() const { return GetTransform().TransformPoint(_avoidancePoint); }

void CollectableGenericBehaviour::Describe(platform::serial::Fields<CollectableGenericBehaviour>& f) {
  using B = CollectableGenericBehaviour;
  f("_shouldFleeFromPlayer", &B::_shouldFleeFromPlayer);
  f("_playerDetectionRadius", &B::_playerDetectionRadius);
  f("_fleeSpeed", &B::_fleeSpeed);
  f("_fleeTime", &B::_fleeTime);
  f("_fleeTimeToReturn", &B::_fleeTimeToReturn);
  f("_returnSpeed", &B::_returnSpeed);
  f("_enableTerrainAvoidance", &B::_enableTerrainAvoidance);
  f("_enableDecisionMaking", &B::_enableDecisionMaking);
  f("_decisionIntervalRange", &B::_decisionIntervalRange);
  f("_allowOrientationChanges", &B::_allowOrientationChanges);
  f("_orientationTurnSpeed", &B::_orientationTurnSpeed);
  f("_allowJump", &B::_allowJump);
  f("_jumpDistance", &B::_jumpDistance);
  f("_jumpHeight", &B::_jumpHeight);
  f("_jumpDuration", &B::_jumpDuration);
  f("_allowMovement", &B::_allowMovement);
  f("_movementDuration", &B::_movementDuration);
  f("_movementSpeed", &B::_movementSpeed);
  f("_useFixedDirection", &B::_useFixedDirection);
  f("_fixedDirection", &B::_fixedDirection);
  f("_fixedSpeed", &B::_fixedSpeed);
  f("_fixedDirectionDuration", &B::_fixedDirectionDuration);
}

void CollectableGenericBehaviour::OverrideInitialPosition(const Vec3& newPosition) {
  const float height = _hasInitialPosition ? _initialPosition.y : GetTransform().Position().y;
  _initialPosition = Vec3(newPosition.x, height, newPosition.z);
  _hasInitialPosition = true;
}

void CollectableGenericBehaviour::OnActivated() {
  GetTransform().SetRotation(math::Euler(0, platform::Random::Range(0.0f, 360.0f), 0));
  _initialPosition = GetTransform().Position();
  _hasInitialPosition = true;
  ResetState();
  if (_enableDecisionMaking && !_useFixedDirection) ScheduleDecision();
}

void CollectableGenericBehaviour::ResetState() {
  _playerTransform.Reset();
  _isFleeing = _isWaitingToReturn = _isReturningToOrigin = false;
  _isJumping = _isMoving = _isRotating = false;
  _fleeTimer = _timeSincePlayerLost = _jumpTimer = _movementTimer = _fixedLegTimer = 0;
  _fixedMovementForward = true;
  _currentFleeDirection = Vec3(0);
}

Vec3 CollectableGenericBehaviour::RandomDirection() const {
  Vec3 d(0);
  for (int i = 0; i < s_MaxDirectionRetries && glm::dot(d, d) <= 0; ++i) {
    const float a = platform::Random::Range(0.0f, 360.0f) * math::DEG2RAD;
    d = Vec3(std::cos(a), 0, std::sin(a));
  }
  return glm::dot(d, d) > 0 ? glm::normalize(d) : math::FORWARD;
}

void CollectableGenericBehaviour::Face(const Vec3& direction) {
  Vec3 flat(direction.x, 0, direction.z);
  if (glm::dot(flat, flat) > 1e-8f) GetTransform().SetRotation(math::LookRotation(glm::normalize(flat)));
}

bool CollectableGenericBehaviour::MoveTo(Vec3 position) {
  position.y = _initialPosition.y;
  if (_enableTerrainAvoidance) {
    // Broadphase query of what lies at the destination; a fixed buffer, no allocation.
    std::array<platform::Collider*, 8> hits{};
    const int n = platform::PhysicsWorld::Of(Owner().GetEngine())
                      .OverlapSphere(position, 0.25f, std::span<platform::Collider*>(hits), platform::Layers::ALL,
                                     platform::QueryTriggers::Collide);
    for (int i = 0; i < n; ++i)
      if (hits[static_cast<size_t>(i)]->GetComponent<TerrainBoundary>()) {
        // Turned back: whatever carried it there points the other way now.
        _currentFleeDirection = -_currentFleeDirection;
        _movementDirection = -_movementDirection;
        _fixedMovementForward = !_fixedMovementForward;
        _isJumping = false;
        return false;
      }
  }
  GetTransform().SetPosition(position);
  return true;
}

void CollectableGenericBehaviour::OnTick(float dt) {
  if (dt <= 0) return;
  if (!_playerTransform)
    if (GameplaySystem* run = GameplaySystem::Instance())
      if (IPlayerController* player = run->Player()) _playerTransform.Reset(player->Transform());
  if (_shouldFleeFromPlayer && RunFlee(dt)) return;
  if (_useFixedDirection) {
    Patrol(dt);
    return;
  }
  if (_enableDecisionMaking) {
    _decisionTimer -= dt;
    if (_decisionTimer <= 0) {
      TakeDecision();
      ScheduleDecision();
    }
  }
  Advance(dt);
}

bool CollectableGenericBehaviour::RunFlee(float dt) {
  if (!_hasInitialPosition) OverrideInitialPosition(GetTransform().Position());
  bool threat = false;
  if (platform::Transform* player = _playerTransform.Get()) {
    const Vec3 d = player->Position() - GetTransform().Position();
    const CollectableController* c = Controller();
    threat = glm::length(d) <= _playerDetectionRadius && c &&
             ReadPlayerMilestone(*player) >= std::max(c->MinimumMilestone(), 0);
  }
  if (threat || (_isFleeing && _fleeTime > 0 && _fleeTimer < _fleeTime)) {
    FleeStep(dt, threat);
    if (_isFleeing) return true;
  } else {
    if (_isFleeing) {
      StopFlee();
      _isWaitingToReturn = true;
      _timeSincePlayerLost = 0;
    }
  }
  if (_isWaitingToReturn) {
    _timeSincePlayerLost += dt;
    if (_timeSincePlayerLost >= _fleeTimeToReturn) {
      _isWaitingToReturn = false;
      _isReturningToOrigin = true;
    }
    return true;
  }
  if (_isReturningToOrigin) {
    const Vec3 position = GetTransform().Position();
    Vec3 home = _initialPosition;
    Face(home - position);
    const Vec3 next = math::MoveTowards(Vec3(position.x, home.y, position.z), home, _returnSpeed * dt);
    if (!MoveTo(next) || glm::dot(next - home, next - home) <= 0.0001f) _isReturningToOrigin = false;
    return true;
  }
  return false;
}

void CollectableGenericBehaviour::FleeStep(float dt, bool threat) {
  if (threat) {
    _isWaitingToReturn = _isReturningToOrigin = false;
    _timeSincePlayerLost = 0;
    if (!_isFleeing) {
      _isFleeing = true;
      _fleeTimer = 0;
    }
  }
  if (_fleeTime > 0) dt = std::min(dt, _fleeTime - _fleeTimer);
  if (dt > 0) {
    const Vec3 position = GetTransform().Position();
    if (threat) {
      Vec3 away = position - _playerTransform->Position();
      away.y = 0;
      if (glm::dot(away, away) <= 0) away = Vec3(_initialPosition.x - position.x, 0, _initialPosition.z - position.z);
      if (glm::dot(away, away) <= 0) away = -math::FORWARD;
      _currentFleeDirection = glm::normalize(away);
    }
    if (glm::dot(_currentFleeDirection, _currentFleeDirection) > 0) {
      Face(_currentFleeDirection);
      MoveTo(position + _currentFleeDirection * (dt * _fleeSpeed / 3.0f));
    }
    _fleeTimer += dt;
  }
  if (_fleeTime > 0 && _fleeTimer >= _fleeTime) {
    StopFlee();
    _isWaitingToReturn = true;
    _timeSincePlayerLost = 0;
  }
}

void CollectableGenericBehaviour::StopFlee() {
  if (!_isFleeing) return;
  _isFleeing = false;
  _fleeTimer = 0;
  _currentFleeDirection = Vec3(0);
}

void CollectableGenericBehaviour::ScheduleDecision() {
  const float least = std::max(_decisionIntervalRange.x, 0.0f);
  float most = std::max(_decisionIntervalRange.y, least);
  if (std::abs(most - least) < 1e-6f) most = least + 0.0001f;
  _decisionTimer = platform::Random::Range(least, most);
}

void CollectableGenericBehaviour::TakeDecision() {
  if (_isJumping || _isMoving) return;
  std::array<int, 3> actions{};
  int count = 0;
  if (_allowOrientationChanges) actions[static_cast<size_t>(count++)] = 0;
  if (_allowJump) actions[static_cast<size_t>(count++)] = 1;
  if (_allowMovement) actions[static_cast<size_t>(count++)] = 2;
  if (count == 0) return;
  const Vec3 direction = RandomDirection();
  switch (actions[static_cast<size_t>(platform::Random::Range(0, count))]) {
    case 0:
      _targetRotation = math::LookRotation(direction);
      _isRotating = true;
      break;
    case 1:
      _jumpStartPosition = GetTransform().Position();
      _jumpTargetPosition = _jumpStartPosition + direction * _jumpDistance;
      _jumpTimer = 0;
      _isJumping = true;
      Face(direction);
      break;
    default:
      _movementDirection = direction;
      _movementTimer = _movementDuration;
      _isMoving = true;
      Face(direction);
      break;
  }
}

void CollectableGenericBehaviour::Advance(float dt) {
  platform::Transform& t = GetTransform();
  if (_isRotating) {
    t.SetRotation(math::RotateTowards(t.Rotation(), _targetRotation, _orientationTurnSpeed * dt));
    if (math::AngleDeg(t.Rotation(), _targetRotation) <= 0.1f) _isRotating = false;
  }
  if (_isJumping) {
    _jumpTimer += dt;
    const float k = _jumpDuration > 0 ? std::clamp(_jumpTimer / _jumpDuration, 0.0f, 1.0f) : 1.0f;
    Vec3 p = math::Lerp(_jumpStartPosition, _jumpTargetPosition, k);
    if (!MoveTo(p)) return;
    p.y = _initialPosition.y + _jumpHeight * std::sin(k * math::PI);
    t.SetPosition(p);
    if (k >= 1) {
      p.y = _initialPosition.y;
      t.SetPosition(p);
      _isJumping = false;
    }
  } else if (_isMoving) {
    MoveTo(t.Position() + _movementDirection * (_movementSpeed * dt));
    _movementTimer -= dt;
    if (_movementTimer <= 0) _isMoving = false;
  }
}

void CollectableGenericBehaviour::Patrol(float dt) {
  Vec3 direction = glm::dot(_fixedDirection, _fixedDirection) > 0 ? glm::normalize(_fixedDirection) : math::FORWARD;
  while (dt > 0) {
    float piece = dt;
    if (_fixedDirectionDuration > 0) piece = std::min(dt, _fixedDirectionDuration - _fixedLegTimer);
    const Vec3 d = _fixedMovementForward ? direction : -direction;
    Face(d);
    MoveTo(GetTransform().Position() + d * (piece * _fixedSpeed));
    dt -= piece;
    if (_fixedDirectionDuration > 0) {
      _fixedLegTimer += piece;
      if (_fixedLegTimer >= _fixedDirectionDuration) {
        _fixedLegTimer = 0;
        _fixedMovementForward = !_fixedMovementForward;
      }
    } else {
      break;
    }
  }
}

}  // namespace game
