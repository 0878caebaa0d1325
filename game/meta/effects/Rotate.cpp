/*
 * Spins a rigid body by adding a small turn on each physics step, with the body looked up once at
 * creation; without one, nothing happens.
 */
#include "game/meta/effects/Rotate.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serial/Serial.h"

namespace game::ImageEffects::Example {

void Rotate::Describe(platform::serial::Fields<Rotate>& f) {
  f("RotationSpeed", &Rotate::RotationSpeed);
  f("Axis", &Rotate::Axis);
}

void Rotate::OnCreated() { _body.Reset(GetComponent<platform::Rigidbody>()); }

void Rotate::OnPhysicsStep() {
  platform::Rigidbody* body = _body.Get();
  if (!body) return;
  const platform::Vec3 degrees = Axis * RotationSpeed * platform::Time::FixedDeltaTime();
  // At 90 degrees a second, a step of 0.02 s adds 1.8 degrees.
  body->MoveRotation(body->Rotation() * platform::math::Euler(degrees));
}

}  // namespace game::ImageEffects::Example
