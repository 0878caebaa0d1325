/*
 * Connects collider components to the physics world and turns their local sizes into world-space
 * shapes. Enabling registers a collider, disabling takes it out, and the geometry setters report a
 * changed shape to the world, if there is one. Bounds, closest point and the single-collider
 * raycast build a fresh shape from the current transform on each call, so they need neither
 * registration nor a physics step.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void detail::ColliderProxyDeleter::operator()(ColliderProxy* p) const { delete p; }

Collider::~Collider() {
  // Normally gone through OnDisabled; this covers a collider dropped without its hooks.
  if (_world) _world->Unregister(*this);
}

void Collider::OnEnabled() { PhysicsWorld::Of(Owner().GetEngine()).Register(*this); }

void Collider::OnDisabled() {
  if (_world) _world->Unregister(*this);
}

// Asks the engine for the world instead of using _world, which is set only while registered, so a
// collider that is already disabled is forgotten too.
void Collider::OnDestroyed() {
  if (auto* world = Owner().GetEngine().FindModule<PhysicsWorld>()) world->Forget(*this);
}

void Collider::MarkShapeChanged() {
  if (_world) _world->ShapeChanged(*this);
}

float Collider::NonNegative(float value, const char* what) {
  // NaN fails the comparison; positive infinity passes it and is caught by isfinite.
  if (value >= 0 && std::isfinite(value)) return value;
  Log::Error(std::string("collider ") + what + " must be a finite value of at least 0; " + std::to_string(value) +
             " is taken as 0");
  return 0;
}

platform::Bounds Collider::Bounds() const { return detail::ShapeBounds(ComputeWorldShape()); }

Vec3 Collider::ClosestPoint(const Vec3& position) const {
  return detail::ShapeClosestPoint(ComputeWorldShape(), position);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  float distance = 0;
  Vec3 normal;
  // On a miss the caller's hit is left untouched.
  if (!detail::ShapeRaycast(ComputeWorldShape(), ray, maxDistance, distance, normal)) return false;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = _body;
  return true;
}

namespace {
float MaxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

// ---- sphere ----

SphereCollider::SphereCollider(const SphereColliderSettings& s)
    : Collider(s.isTrigger), _center(s.center), _radius(NonNegative(s.radius, "radius")) {}

void SphereCollider::SetCenter(const Vec3& center) {
  _center = center;
  MarkShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
  _radius = NonNegative(radius, "radius");
  MarkShapeChanged();
}

detail::WorldShape SphereCollider::ComputeWorldShape() const {
  const Transform& t = Owner().GetTransform();
  detail::WorldShape s;
  s.kind = detail::ShapeKind::Sphere;
  s.center = t.TransformPoint(_center);
  s.rotation = t.Rotation();
  // A sphere cannot stretch, so the largest scale counts: radius 0.5 under scale (1, 3, 2) gives
  // 1.5. Absolute values keep a mirrored object's radius from turning negative.
  s.radius = _radius * MaxAbs(t.LossyScale());
  return s;
}

// ---- box ----

BoxCollider::BoxCollider(const BoxColliderSettings& s) : Collider(s.isTrigger), _center(s.center), _size(s.size) {
  // Replaces the unchecked size from the initialiser list with the checked one. No world is set
  // yet, so nothing is notified.
  SetSize(s.size);
}

void BoxCollider::SetCenter(const Vec3& center) {
  _center = center;
  MarkShapeChanged();
}
void BoxCollider::SetSize(const Vec3& size) {
  _size = Vec3(NonNegative(size.x, "size"), NonNegative(size.y, "size"), NonNegative(size.z, "size"));
  MarkShapeChanged();
}

detail::WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = Owner().GetTransform();
  detail::WorldShape s;
  s.kind = detail::ShapeKind::Box;
  s.center = t.TransformPoint(_center);
  s.rotation = t.Rotation();
  // Size (2, 1, 4) at scale 1 gives half extents (1, 0.5, 2); a negative scale gives the same box.
  s.halfExtents = glm::abs(_size * t.LossyScale()) * 0.5f;
  return s;
}

// ---- capsule ----

CapsuleCollider::CapsuleCollider(const CapsuleColliderSettings& s)
    : Collider(s.isTrigger),
      _center(s.center),
      _radius(NonNegative(s.radius, "radius")),
      _height(NonNegative(s.height, "height")),
      _direction(s.direction) {}

void CapsuleCollider::SetCenter(const Vec3& center) {
  _center = center;
  MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  _radius = NonNegative(radius, "radius");
  MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  _height = NonNegative(height, "height");
  MarkShapeChanged();
}
void CapsuleCollider::SetDirection(Axis direction) {
  _direction = direction;
  MarkShapeChanged();
}

detail::WorldShape CapsuleCollider::ComputeWorldShape() const {
  const Transform& t = Owner().GetTransform();
  Vec3 scale = glm::abs(t.LossyScale());
  int axis = static_cast<int>(_direction);
  // The modulo picks the two axes across the capsule: for axis 1 these are 2 and 0. The larger
  // scale wins, since the cross-section stays round.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  detail::WorldShape s;
  s.kind = detail::ShapeKind::Capsule;
  s.center = t.TransformPoint(_center);
  s.rotation = t.Rotation();
  s.axis = static_cast<uint8_t>(axis);
  s.radius = _radius * across;
  // The height includes both round ends, so the radius is taken off to leave half of the straight
  // part. Height 2 and radius 0.5 along x at scale (2, 1, 1) give 2 - 0.5 = 1.5. When the ends use
  // up the whole height, the clamp leaves a sphere.
  s.halfHeight = std::max(0.0f, _height * scale[axis] * 0.5f - s.radius);
  return s;
}

}  // namespace platform
