/*
 * Looks up contacts with a bounds check, and finds the object or transform behind a reported
 * collider.
 */
#include "platform/physics/Collision.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {

// An exit carries no contacts, so even index 0 throws there.
const ContactPoint& Collision::GetContact(int index) const {
  if (index < 0 || index >= ContactCount())
    throw MisuseError("contact " + std::to_string(index) + " of a collision with " + std::to_string(ContactCount()));
  return contacts[static_cast<size_t>(index)];
}

SceneObject& Collision::Object() const { return collider->Owner(); }
Transform& Collision::GetTransform() const { return collider->Owner().GetTransform(); }

// A default RaycastHit has no collider and gives null.
Transform* RaycastHit::GetTransform() const { return collider ? &collider->Owner().GetTransform() : nullptr; }

}  // namespace platform
