/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Setters write local values and call MarkDirty, which takes a new stamp from the
 * shared clock and enters the transform in the engine's moved lists. World getters go through
 * UpdateWorld, which brings the parents up to date first and recomputes when the stamps differ.
 * World-space setters convert into the parent's space and then follow the same path.
 * MovedTransforms claims one bit of the engine's mask while it lives.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {
// Scaling the rotation's columns gives translation * rotation * scale without two matrix products:
// a point is scaled first, then rotated, then moved.
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
  Mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}
}  // namespace

// Callers write the local values first. The stamp is taken before the hook, so an override that
// asks for world values already gets the new ones.
void Transform::MarkDirty() {
  _changedAt = ++s_clock;
  OnTransformChanged();
  Engine& engine = Owner().GetEngine();
  // Live lists that do not hold this transform yet. With live bits 0b011 and _listedIn 0b001 this
  // is 0b010, so just list 1 gets an entry; further changes before a drain give 0 and add nothing.
  // It is computed after the hook, so a change made inside the hook is not listed twice.
  if (const auto missing = static_cast<uint8_t>(engine._movedListBits & ~_listedIn)) {
    for (int i = 0; i < MovedTransforms::MAX_LISTS; ++i)
      if (missing & (1u << i)) engine._movedLists[i]->_entries.push_back({this, Id()});
    _listedIn |= missing;
  }
}

// The latest stamp on the way to the root: own 5, parent 9, grandparent 7 gives 9. A change above
// therefore shows here without anything being written to the descendants.
uint64_t Transform::WorldVersion() const {
  uint64_t version = _changedAt;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) version = std::max(version, o->GetTransform()._changedAt);
  return version;
}

void Transform::UpdateWorld() const {
  // Most asks find nothing changed: the stamps above are compared without a call per level.
  if (_worldAt == WorldVersion()) return;
  const Transform* parent = Parent();
  if (!parent) {
    _localToWorld = Trs(_localPosition, _localRotation, _localScale);
    _worldRotation = _localRotation;
    _worldPosition = _localPosition;
    _worldAt = _changedAt;
    return;
  }
  parent->UpdateWorld();  // leaves the parent's _worldAt at its world version
  // The parent's matrix stands on the left, so the local transform is applied first.
  _localToWorld = parent->_localToWorld * Trs(_localPosition, _localRotation, _localScale);
  // Composed from quaternions because the matrix may also hold scale. Normalizing keeps rounding
  // errors from growing with depth.
  _worldRotation = glm::normalize(parent->_worldRotation * _localRotation);
  _worldPosition = Vec3(_localToWorld[3]);
  // Equals WorldVersion() without a second walk, since the parent's _worldAt already covers every
  // stamp above.
  _worldAt = std::max(_changedAt, parent->_worldAt);
}

MovedTransforms::MovedTransforms(Engine& engine) : _engine(engine) {
  // Takes the lowest free slot: with bits 0b101 in use, free is 1 and _bit becomes 0b010.
  int free = 0;
  while (free < MAX_LISTS && (engine._movedListBits & (1u << free))) ++free;
  if (free == MAX_LISTS) throw MisuseError("more moved-transform lists than an engine holds");
  _bit = static_cast<uint8_t>(1u << free);
  engine._movedLists[free] = this;
  engine._movedListBits |= _bit;
  _entries.reserve(4096);  // steady play lists no more than this between drains
}

MovedTransforms::~MovedTransforms() {
  // The slot can be claimed again, and a bit left set would make MarkDirty believe that the next
  // list there already holds the transform. The id is checked before the pointer is used, because
  // a listed transform may have been destroyed.
  for (const Entry& e : _entries)
    if (ObjectTable::IsAlive(e.id)) e.transform->_listedIn &= static_cast<uint8_t>(~_bit);
  for (int i = 0; i < MAX_LISTS; ++i)
    if (_engine._movedLists[i] == this) _engine._movedLists[i] = nullptr;
  _engine._movedListBits &= static_cast<uint8_t>(~_bit);
}

void Transform::SetLocalPosition(const Vec3& p) {
  _localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  _localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  _localScale = s;
  MarkDirty();
}
// One stamp and one OnTransformChanged for both values, where two separate setters would give two.
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  _localPosition = p;
  _localRotation = glm::normalize(q);
  MarkDirty();
}

Vec3 Transform::Position() const {
  UpdateWorld();
  return _worldPosition;
}
Quat Transform::Rotation() const {
  UpdateWorld();
  return _worldRotation;
}
// Multiplies scales axis by axis and ignores rotations between levels: local (2,1,1) under (3,3,3)
// gives (6,3,3).
Vec3 Transform::LossyScale() const {
  Vec3 s = _localScale;
  for (const Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
  return s;
}
// The reference is to the cache, which a later recompute overwrites; copy it to keep a pose.
const Mat4& Transform::LocalToWorld() const {
  UpdateWorld();
  return _localToWorld;
}
// The inverse is computed on each call and not cached, so keep the result when converting many
// points.
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetPosition(const Vec3& p) {
  // With an unrotated parent at (10,0,0) and scale 2, the world point (14,0,0) becomes local
  // (2,0,0).
  if (const Transform* parent = Parent()) _localPosition = Vec3(parent->WorldToLocal() * Vec4(p, 1.0f));
  else _localPosition = p;
  MarkDirty();
}
void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  if (const Transform* parent = Parent()) _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * q);
  else _localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (const Transform* parent = Parent()) {
    _localPosition = Vec3(parent->WorldToLocal() * Vec4(p, 1.0f));
    _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * q);
  } else {
    _localPosition = p;
    _localRotation = glm::normalize(q);
  }
  MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
// With w = 0 the translation drops out, while rotation and scale still apply.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& delta, Space space) {
  // The delta is rotated but not scaled, so its length is in world units whatever the scale.
  if (space == Space::Self) SetPosition(Position() + TransformDirection(delta));
  else SetPosition(Position() + delta);
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
  Quat r = math::Euler(eulerDeg);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(_localRotation * r);
  else SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - Position();
  // A point closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, up));
}

Transform* Transform::Parent() const {
  SceneObject* p = Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject& self = Owner();
  SceneObject* newParent = parent ? &parent->Owner() : nullptr;
  if (newParent == self.Parent()) return;
  // The walk begins at the new parent itself, so parenting a transform to itself is refused too,
  // before anything has changed.
  for (SceneObject* p = newParent; p; p = p->Parent())
    if (p == &self) throw MisuseError("SetParent would make '" + self.Name() + "' its own ancestor");
  // Read before Reparent, because these getters follow the current parent chain.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  self.GetEngine().Reparent(self, newParent);
  if (worldPositionStays) {
    if (parent) {
      _localPosition = Vec3(parent->WorldToLocal() * Vec4(worldPos, 1.0f));
      _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
      Vec3 ps = parent->LossyScale();
      // Undoes the product LossyScale forms: world 6 under parent 3 gives local 2. An axis where
      // the parent's scale is 0 gets 0 instead of a division by zero.
      _localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      _localPosition = worldPos;
      _localRotation = worldRot;
      _localScale = worldScale;
    }
  }
  // Needed even when the local values stay, since the world pose now comes from other ancestors.
  // The new stamp is above all earlier ones, so caches below this transform also count as stale.
  MarkDirty();
}

int Transform::ChildCount() const { return static_cast<int>(Owner().Children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& children = Owner().Children();
  if (index < 0 || index >= static_cast<int>(children.size())) throw MisuseError("GetChild index out of range");
  return &children[static_cast<size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = Owner().FindChild(path);
  return o ? &o->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const { return Owner().GetEngine().SiblingIndex(Owner()); }
void Transform::SetSiblingIndex(int index) { Owner().GetEngine().SetSiblingIndex(Owner(), index); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself, and any depth of descent matches.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == &other) return true;
  return false;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (Transform* p = t->Parent()) t = p;
  return t;
}

}  // namespace platform
