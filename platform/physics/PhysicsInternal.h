#pragma once
// Bullet behind our types. Included by this folder's sources only; nothing public
// names a Bullet type.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Shapes.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace platform::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Room for any of the convex shapes a collider uses; the shape is rebuilt in place when
// the collider's world size changes, so the collision object keeps its pointer.
inline constexpr size_t SHAPE_BYTES = sizeof(btBoxShape) > sizeof(btCapsuleShape)
                                          ? (sizeof(btBoxShape) > sizeof(btSphereShape) ? sizeof(btBoxShape)
                                                                                        : sizeof(btSphereShape))
                                          : (sizeof(btCapsuleShape) > sizeof(btSphereShape) ? sizeof(btCapsuleShape)
                                                                                            : sizeof(btSphereShape));
static_assert(sizeof(btCapsuleShapeX) == sizeof(btCapsuleShape) && sizeof(btCapsuleShapeZ) == sizeof(btCapsuleShape));

class ShapeSlot {
 public:
  ShapeSlot() = default;
  ShapeSlot(const ShapeSlot&) = delete;
  ShapeSlot& operator=(const ShapeSlot&) = delete;
  ~ShapeSlot() { Clear(); }

  btConvexInternalShape* Get() const { return _shape; }
  // Rebuilds the Bullet shape for s (sizes only; placement comes from the object).
  btConvexInternalShape* Build(const WorldShape& s);
  void Clear();

 private:
  alignas(16) unsigned char _memory[SHAPE_BYTES];
  btConvexInternalShape* _shape = nullptr;
};

// Broadphase groups: colliders without a body never pair with each other.
inline constexpr int GROUP_BODY = 1 << 6;
inline constexpr int GROUP_STATIC = 1 << 7;

// The Bullet side of one collider; owned by the collider.
struct ColliderProxy {
  Collider* collider = nullptr;
  SceneObject* owner = nullptr;
  btCollisionObject object;
  ShapeSlot shape;
  WorldShape world;         // as of the last sync
  uint64_t version = 0;     // transform version at the last sync
  uint64_t movedStep = 0;   // step of the last sync
  uint64_t serial = 0;      // registration order; 0 while not registered
  uint32_t queryStamp = 0;  // dedupes query results
  int index = -1;           // slot in the world's list while registered
  int group = 0;            // broadphase group it was added with
  bool inBullet = false;
  bool shapeDirty = true;
  const SceneObject* parentAtSync = nullptr;
  // Who gets this collider's reports: the components of its object, then of its body's
  // object when that is another one. Kept until either list of components or the body
  // changes.
  struct Target {
    Ref<Component> component;
    // The contact hooks it may override, as far as known: a base version that ran says not.
    uint8_t hooks = Component::ALL_CONTACTS;
  };
  std::vector<Target> targets;
  bool targetsValid = false;
  uint32_t targetsVersion = 0;      // of the object's components
  uint32_t bodyTargetsVersion = 0;  // of the body's object's components
  int targetsBody = 0;              // key of the body they were taken with
  // Whether a target may still override the stay report of each kind: set when the
  // targets are taken, cleared once their delivery showed that none does.
  bool triggerStayHeard = true;
  bool collisionStayHeard = true;
};

}  // namespace platform::detail
