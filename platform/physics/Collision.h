#pragma once
// What contact reports and ray queries hand to game code.
#include <span>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point{0.0f};      // halfway between the two surfaces
  Vec3 normal{0.0f};     // from the other collider towards this one: the way this one is pushed out
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side of a solid contact, as the components of that side see it. The contact list
// lives in the physics world and is valid only during the call that receives it.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Collider* thisCollider = nullptr;
  // Velocity of this side minus the other side's, both as moved in this step.
  Vec3 relativeVelocity{0.0f};
  std::span<const ContactPoint> contacts;  // empty for an exit

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const;
  SceneObject& Object() const;  // the other collider's object
  Transform& GetTransform() const;
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any

  Transform* GetTransform() const;
};

}  // namespace platform
