/*
 * Three interchangeable sources of steering, each answering ReadInput from its own state. The
 * player's reads an input action, can repeat the last direction, and drops a wish that would run
 * into the boundary. The wanderer's heads for a random point in a rectangle and picks another
 * after arriving, while the menu's weaves along a sine. ReadInput also advances that state, so it
 * is meant for one call per frame: a second call would make the menu snake weave twice as fast.
 */
#include "game/gameplay/snake/SnakeBrains.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

void PlayerSnakeBrain::Describe(platform::serial::Fields<PlayerSnakeBrain>& f) {
  f("_alwaysInMovement", &PlayerSnakeBrain::_alwaysInMovement);
  f("_boundaryDetectionDistance", &PlayerSnakeBrain::_boundaryDetectionDistance);
}

void PlayerSnakeBrain::OnCreated() { _playerInput = &platform::InputSystem::Of(Owner().GetEngine()).Action("Move"); }

SnakeInputSnapshot PlayerSnakeBrain::ReadInput() {
  if (!_playerInput) return SnakeInputSnapshot::None();
  Vec2 movement = _playerInput->ReadValue();
  if (glm::dot(movement, movement) > 0) {
    // Stored before the boundary test, so a blocked direction is remembered too. With
    // _alwaysInMovement the snake tries it again after the input is released, and moves on once
    // the way is clear.
    _lastNonZeroMovement = movement;
    _hasLastMovement = true;
  } else if (_alwaysInMovement && _hasLastMovement) {
    movement = _lastNonZeroMovement;
  }
  if (glm::dot(movement, movement) > 0 && HitsSnakeBoundary(movement)) return SnakeInputSnapshot::None();
  return {movement};
}

bool PlayerSnakeBrain::HitsSnakeBoundary(const Vec2& movement) const {
  // A distance of zero or less turns the boundary test off.
  if (_boundaryDetectionDistance <= 0 || glm::dot(movement, movement) <= 0) return false;
  const Vec3 direction = platform::math::Normalized(Vec3(movement.x, 0, movement.y));
  if (direction == Vec3(0)) return false;
  platform::Ray ray{GetTransform().Position(), direction};
  platform::RaycastHit hit;
  if (!platform::PhysicsWorld::Of(Owner().GetEngine()).Raycast(ray, hit, _boundaryDetectionDistance)) return false;
  // Only the hit that Raycast reports is checked; if that is another object, the snake is not
  // stopped.
  return hit.collider && hit.collider->Owner().Name() == "SnakeBoundary";
}

void WanderingSnakeBrain::Describe(platform::serial::Fields<WanderingSnakeBrain>& f) {
  f("_areaOrigin", &WanderingSnakeBrain::_areaOrigin);
  f("_minBounds", &WanderingSnakeBrain::_minBounds);
  f("_maxBounds", &WanderingSnakeBrain::_maxBounds);
  f("_arrivalDistance", &WanderingSnakeBrain::_arrivalDistance);
  f("_decisionCooldown", &WanderingSnakeBrain::_decisionCooldown);
}

// Dropping the target makes the first read after an enable choose a new one, wherever the snake
// now stands.
void WanderingSnakeBrain::OnEnabled() {
  _hasTarget = false;
  _nextDecisionTime = platform::Time::TimeSinceStart();
}

SnakeInputSnapshot WanderingSnakeBrain::ReadInput() {
  const double now = platform::Time::TimeSinceStart();
  const Vec3 position = GetTransform().Position();
  const Vec2 offset(_currentTarget.x - position.x, _currentTarget.z - position.z);
  const bool reached = _hasTarget && glm::length(offset) <= std::max(_arrivalDistance, 0.0f);
  // A missing target is replaced at once, a reached one only after the cooldown, which counts from
  // the choice and not from the arrival. Chosen at 10.0 with a cooldown of 0.2 and reached at
  // 10.1, it is kept until 10.2.
  if (!_hasTarget || (reached && now >= _nextDecisionTime)) ChooseTarget(now);
  // Measured again because ChooseTarget may just have moved the target.
  const Vec2 toTarget(_currentTarget.x - position.x, _currentTarget.z - position.z);
  const float length = glm::length(toTarget);
  // Standing on the target gives no direction, and the division below would blow up.
  if (length <= 0.00001f) return SnakeInputSnapshot::None();
  // Unit length makes the wish equally strong at any distance: (3, 4) becomes (0.6, 0.8).
  return {toTarget / length};
}

void WanderingSnakeBrain::ChooseTarget(double now) {
  Vec3 origin = _areaOrigin ? _areaOrigin->Position() : Vec3(0);
  // The target takes the snake's own height, so the origin's height has no effect.
  origin.y = GetTransform().Position().y;
  // The bounds are relative to the origin and may be given in either order; their y is world Z. An
  // origin at x 100 with bounds -10 and 10 gives targets from 90 to 110.
  const float x = platform::Random::Gameplay().Range(std::min(_minBounds.x, _maxBounds.x), std::max(_minBounds.x, _maxBounds.x));
  const float z = platform::Random::Gameplay().Range(std::min(_minBounds.y, _maxBounds.y), std::max(_minBounds.y, _maxBounds.y));
  _currentTarget = origin + Vec3(x, 0, z);
  _hasTarget = true;
  _nextDecisionTime = now + std::max(_decisionCooldown, 0.0f);
}

void SnakeMainMenuBrain::Describe(platform::serial::Fields<SnakeMainMenuBrain>& f) {
  f("_angleSpeed", &SnakeMainMenuBrain::_angleSpeed);
  f("_speed", &SnakeMainMenuBrain::_speed);
}

SnakeInputSnapshot SnakeMainMenuBrain::ReadInput() {
  // The forward part is constant and the sideways part swings between -_speed and _speed, so the
  // heading stays within 45 degrees of +Z for a positive speed. The angle is in radians: at the
  // default 0.1 per second one full weave takes about 63 seconds.
  SnakeInputSnapshot input{Vec2(std::sin(_currentAngle) * _speed, _speed)};
  _currentAngle += platform::Time::DeltaTime() * _angleSpeed;
  return input;
}

}  // namespace game
