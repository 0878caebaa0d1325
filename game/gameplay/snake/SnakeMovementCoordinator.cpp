/*
 * Movement is split over two ticks. The frame tick chooses an input direction, forced or from the
 * brain, turns a target rotation towards it at a limited rate and eases the speed, and leaves the
 * result in a target rotation and a desired velocity. The fixed tick turns that velocity into one
 * step of the body, less any part that points out through a reported edge. Edges must be reported
 * again before each fixed tick, which uses them up. Stopping suspends both ticks and clears speed
 * and velocity, so movement starts again from rest.
 */
#include "game/gameplay/snake/SnakeMovementCoordinator.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
float LengthSquared(const Quat& q) { return q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z; }
}  // namespace

// Gives a unit quaternion: a candidate of almost no length is replaced by the fallback, and a
// fallback of almost no length by identity, before the division by length.
Quat SnakeMovementCoordinator::EnsureValidRotation(const Quat& candidate, const Quat& fallback) {
  Quat q = candidate;
  if (LengthSquared(q) < math::EPSILON) q = LengthSquared(fallback) < math::EPSILON ? math::Identity() : fallback;
  const float length = std::sqrt(LengthSquared(q));
  if (length < math::EPSILON) return math::Identity();
  return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

SnakeMovementCoordinator::SnakeMovementCoordinator(platform::Rigidbody* rigidBody, ISnakeBrain* brain, float baseSpeed,
                                                   float acceleration, float rotationSpeed, float inputThreshold)
    : _rigidBody(rigidBody), _brain(brain) {
  UpdateSettings(baseSpeed, acceleration, rotationSpeed, inputThreshold);
  if (rigidBody) {
    // Both positions start at the body, so the first fixed step does not count the way from the
    // origin as distance travelled.
    _previousPosition = _targetPosition = rigidBody->Position();
    _targetRotation = rigidBody->Rotation();
  }
}

void SnakeMovementCoordinator::UpdateSettings(float baseSpeed, float acceleration, float rotationSpeed, float inputThreshold) {
  _baseSpeed = std::max(baseSpeed, 0.0f);
  _acceleration = std::max(acceleration, 0.0f);
  _rotationSpeed = std::max(rotationSpeed, 0.0f);
  _inputThreshold = std::max(inputThreshold, 0.0f);
  // Cuts a speed above the new base at once. SetBaseSpeed does not do this; after it, the next
  // TickUpdate eases the speed at the acceleration rate.
  _currentSpeed = std::min(_currentSpeed, _baseSpeed);
}

void SnakeMovementCoordinator::SetBaseSpeed(float baseSpeed) { _baseSpeed = std::max(baseSpeed, 0.0f); }

bool SnakeMovementCoordinator::UpdateForcedMovement(float deltaTime) {
  if (_forcedDirectionTimeLeft > 0) {
    _inputDirection = _forcedDirection;
    _forcedDirectionTimeLeft = std::max(0.0f, _forcedDirectionTimeLeft - deltaTime);
    return true;
  }
  _forcedDirectionTimeLeft = 0;
  return false;
}

void SnakeMovementCoordinator::TickUpdate(float deltaTime, float speedMultiplier) {
  platform::Rigidbody* body = _rigidBody.Get();
  // Returning here while stopped also keeps the forced time from running down in this tick.
  if (!body || _stopped) return;

  if (!UpdateForcedMovement(deltaTime)) {
    ISnakeBrain* brain = _brain.Get();
    const SnakeInputSnapshot input = brain ? brain->ReadInput() : SnakeInputSnapshot::None();
    _inputDirection = input.HasMovement() ? Vec3(input.Movement.x, 0, input.Movement.y) : Vec3(0);
  }

  const Quat current = EnsureValidRotation(body->Rotation(), math::Identity());
  // The turn starts from the body's actual rotation, so without enough input the target is the
  // present heading.
  _targetRotation = current;
  const bool driving = glm::length(_inputDirection) > _inputThreshold;
  if (driving) {
    const Quat wanted = math::LookRotation(math::Normalized(_inputDirection), math::UP);
    // q and -q are the same rotation, hence the absolute value. Headings 90 degrees apart give a
    // dot of about 0.707, whose arc cosine is 45 degrees, doubled to 90. Nearly equal rotations
    // count as angle 0, which also keeps the division below from dividing by zero.
    const float dot = std::abs(glm::dot(current, wanted));
    const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * RAD_TO_DEG;
    Quat turned = wanted;
    if (angle != 0) {
      // The rotation speed is in radians per second. At 3.14 and a delta of 0.02 a step is about
      // 3.6 degrees, so a 90 degree turn advances by a fraction of 0.04.
      const float maxStep = _rotationSpeed * RAD_TO_DEG * deltaTime;
      turned = math::Slerp(current, wanted, std::min(1.0f, maxStep / angle));
    }
    _targetRotation = EnsureValidRotation(turned, current);
  }

  const float wantedSpeed = driving ? _baseSpeed * speedMultiplier : 0.0f;
  _currentSpeed = math::MoveTowards(_currentSpeed, wantedSpeed, _acceleration * deltaTime);
  // Velocity follows the turned heading and not the input, so the snake moves in an arc while it
  // turns.
  _desiredVelocity = (_targetRotation * math::FORWARD) * _currentSpeed;
}

bool SnakeMovementCoordinator::TickFixed(float fixedDeltaTime) {
  platform::Rigidbody* body = _rigidBody.Get();
  if (!body) return false;
  if (_stopped) {
    // Follows the body while stopped, so a shift made in that time is not added to the distance
    // later.
    _previousPosition = body->Position();
    return false;
  }
  _targetRotation = EnsureValidRotation(_targetRotation, body->Rotation());
  body->MoveRotation(_targetRotation);
  Vec3 step = _desiredVelocity * fixedDeltaTime;
  // Takes away the outward part only: a step of (0.1, 0, 0.1) against the normal (1, 0, 0) becomes
  // (0, 0, 0.1), a slide along the edge. Inward steps are left alone.
  for (int i = 0; i < _edgeCount; ++i)
    if (const float out = glm::dot(step, _edgeNormals[i]); out > 0) step -= _edgeNormals[i] * out;
  _edgeCount = 0;
  _targetPosition = body->Position() + step;
  body->MovePosition(_targetPosition);
  _distanceTraveled += glm::distance(_previousPosition, _targetPosition);
  _previousPosition = _targetPosition;
  return true;
}

// Moves the body without adding to the distance travelled. Current speed is kept, unlike in
// SetStopped.
void SnakeMovementCoordinator::SnapTo(const Vec3& position, const Quat& rotation) {
  if (platform::Rigidbody* body = _rigidBody.Get()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
  _previousPosition = _targetPosition = position;
  _targetRotation = rotation;
}

void SnakeMovementCoordinator::SetStopped(bool stopped) {
  // A repeated call with the same value must not reset the speed of a snake that is already
  // moving.
  if (_stopped == stopped) return;
  _stopped = stopped;
  _currentSpeed = 0;
  if (platform::Rigidbody* body = _rigidBody.Get()) {
    _previousPosition = _targetPosition = body->Position();
    _targetRotation = EnsureValidRotation(body->Rotation(), math::Identity());
  }
  _desiredVelocity = Vec3(0);
}

void SnakeMovementCoordinator::HoldAtEdge(const Vec3& outward) {
  const Vec3 n = math::Normalized(Vec3(outward.x, 0, outward.z));
  if (n == Vec3(0)) return;
  for (int i = 0; i < _edgeCount; ++i)
    if (glm::dot(_edgeNormals[i], n) > 0.999f) return;
  if (_edgeCount < 2) _edgeNormals[_edgeCount++] = n;
}

// A new call replaces the direction and time of a running one, it does not add to them. The
// direction is still held to the input threshold and the turning rate in TickUpdate.
void SnakeMovementCoordinator::ApplyForcedDirection(const Vec3& direction, float duration) {
  if (duration <= 0) return;
  if (_playLevelRestrictionSound)
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound("cannot_eat");
  _forcedDirection = direction;
  _forcedDirectionTimeLeft = duration;
  _inputDirection = direction;
}

}  // namespace game
