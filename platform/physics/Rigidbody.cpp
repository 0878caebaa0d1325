/*
 * Collects what is asked of a body until the physics step takes it. Moves store a target, and
 * forces and torques add to sums kept apart by whether they act over the step or at its start;
 * PhysicsWorld, a friend, uses these private fields in its step. Position and rotation bypass this
 * and go straight to the transform. Enabling registers the body with its engine's world, and
 * _world guards each way out.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// SetMass keeps the old value on bad input, so _mass needs a valid start: settings with mass 0
// give a body of mass 1.
Rigidbody::Rigidbody(const RigidbodySettings& s)
    : isKinematic(s.isKinematic),
      useGravity(s.useGravity),
      constraints(s.constraints),
      interpolation(s.interpolation),
      collisionDetectionMode(s.collisionDetectionMode),
      detectCollisions(s.detectCollisions),
      maxAngularVelocity(s.maxAngularVelocity),
      _mass(1.0f) {
  SetMass(s.mass);
}

Rigidbody::~Rigidbody() {
  // Normally gone through OnDisabled; this covers a body dropped without its hooks.
  if (_world) _world->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("rigidbody mass must be above 0; " + std::to_string(mass) + " is ignored");
    return;
  }
  _mass = mass;
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetPosition(const Vec3& position) { GetTransform().SetPosition(position); }
void Rigidbody::SetRotation(const Quat& rotation) { GetTransform().SetRotation(rotation); }

void Rigidbody::MovePosition(const Vec3& position) {
  _movePosition = position;
  _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  _moveRotation = glm::normalize(rotation);
  _hasMoveRotation = true;
}

// Mass is divided out here, so a later SetMass leaves forces already added unchanged.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      _acceleration += force / _mass;
      break;
    case ForceMode::Acceleration:
      _acceleration += force;
      break;
    case ForceMode::Impulse:
      _velocityChange += force / _mass;
      break;
    case ForceMode::VelocityChange:
      _velocityChange += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      _angularAcceleration += torque / _mass;
      break;
    case ForceMode::Acceleration:
      _angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      _angularVelocityChange += torque / _mass;
      break;
    case ForceMode::VelocityChange:
      _angularVelocityChange += torque;
      break;
  }
}

void Rigidbody::OnEnabled() { PhysicsWorld::Of(Owner().GetEngine()).Register(*this); }

void Rigidbody::OnDisabled() {
  if (_world) _world->Unregister(*this);
}

}  // namespace platform
