#pragma once
// Colliders: sphere, box and capsule components. A collider takes part in physics while
// it is enabled on an active object; it moves with the nearest enabled Rigidbody on its
// object or above it, or stays where its transform puts it.
//
// Contacts are reported when at least one of the two colliders has a body (kinematic
// ones included): a trigger on either side gives trigger reports, two solid colliders
// give collision reports. Colliders of one body never touch each other. A collider that
// is disabled or destroyed stops reporting at once, without an exit report.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/serial/Fwd.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderProxy;
struct WorldShape;
struct ColliderProxyDeleter {
  void operator()(ColliderProxy* p) const;
};
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // Read at every step and query; may be changed at any time.
  bool isTrigger = false;
  static void Describe(serial::Fields<Collider>& f);

  // World-space box around the collider where its transform is now.
  platform::Bounds Bounds() const;
  // Closest point on or in the collider to position; position itself when inside.
  Vec3 ClosestPoint(const Vec3& position) const;
  // This collider alone; a ray that starts inside it misses.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
  // The body this collider moves with, or null.
  Rigidbody* AttachedBody() const { return _body; }

 protected:
  explicit Collider(bool trigger) : Component(ModuleKind::Collider), isTrigger(trigger) {}

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  // Geometry setters call this so the next step rebuilds the shape.
  void MarkShapeChanged();
  static float NonNegative(float value, const char* what);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  virtual detail::WorldShape ComputeWorldShape() const = 0;

  std::unique_ptr<detail::ColliderProxy, detail::ColliderProxyDeleter> _proxy;
  PhysicsWorld* _world = nullptr;  // set while registered
  Rigidbody* _body = nullptr;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(const SphereColliderSettings& settings = {});

  Vec3 Center() const { return _center; }
  float Radius() const { return _radius; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);
  static void Describe(serial::Fields<SphereCollider>& f);
  // center and radius go through the setters (PhysicsComponents.cpp).
  static void ReadJson(const serial::Json& in, SphereCollider& c, serial::ReadContext& ctx);
  static void WriteJson(const SphereCollider& c, serial::Json& out, serial::WriteContext& ctx);

 private:
  detail::WorldShape ComputeWorldShape() const override;
  Vec3 _center;
  float _radius;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const BoxColliderSettings& settings = {});

  Vec3 Center() const { return _center; }
  Vec3 Size() const { return _size; }
  void SetCenter(const Vec3& center);
  void SetSize(const Vec3& size);
  static void Describe(serial::Fields<BoxCollider>& f);
  // center and size go through the setters (PhysicsComponents.cpp).
  static void ReadJson(const serial::Json& in, BoxCollider& c, serial::ReadContext& ctx);
  static void WriteJson(const BoxCollider& c, serial::Json& out, serial::WriteContext& ctx);

 private:
  detail::WorldShape ComputeWorldShape() const override;
  Vec3 _center;
  Vec3 _size;
};

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(const CapsuleColliderSettings& settings = {});

  Vec3 Center() const { return _center; }
  float Radius() const { return _radius; }
  float Height() const { return _height; }
  Axis Direction() const { return _direction; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(Axis direction);
  static void Describe(serial::Fields<CapsuleCollider>& f);
  // center, radius, height and direction go through the setters (PhysicsComponents.cpp).
  static void ReadJson(const serial::Json& in, CapsuleCollider& c, serial::ReadContext& ctx);
  static void WriteJson(const CapsuleCollider& c, serial::Json& out, serial::WriteContext& ctx);

 private:
  detail::WorldShape ComputeWorldShape() const override;
  Vec3 _center;
  float _radius;
  float _height;
  Axis _direction;
};

}  // namespace platform
