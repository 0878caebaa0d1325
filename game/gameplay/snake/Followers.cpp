/*
 * Three independent components that tie one object's pose to another's. The first hands out
 * attachment points in list order and parents objects to them, so the hierarchy does the following
 * afterwards. The other two measure an offset once and reapply it on every frame or physics step.
 * The axis-wise follower keeps its offset in world space, while the rigid one keeps it in the
 * parent body's local space, so only the latter swings round when its target turns.
 */
#include "game/gameplay/snake/Followers.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Transform;
using platform::Vec3;

void PointAllocator::Describe(platform::serial::Fields<PointAllocator>& f) { f("points", &PointAllocator::points); }

Transform* PointAllocator::GetNextFreePoint() {
  // The list is public and may change size after creation; resizing keeps the flags of the points
  // already there and adds new ones as free.
  if (occupied.size() != points.size()) occupied.resize(points.size(), false);
  for (size_t i = 0; i < points.size(); ++i) {
    if (occupied[i]) continue;
    occupied[i] = true;
    return points[i].Get();
  }
  return nullptr;
}

// Marks nothing as taken: the flag was set when GetNextFreePoint returned the point, and its null
// result leads here to the hidden case.
void PointAllocator::FinishAttach(platform::SceneObject& obj, Transform* point) {
  if (!point) {
    obj.SetActive(false);
    return;
  }
  Transform& t = obj.GetTransform();
  t.SetParent(point, false);
  t.SetLocalPositionAndRotation(Vec3(0), platform::math::Identity());
  t.SetLocalScale(Vec3(1));
  obj.SetActive(true);
}

// Clears the flags only. Objects attached earlier stay parented, so a point handed out again can
// carry two.
void PointAllocator::ResetAllPoints() { occupied.assign(points.size(), false); }

void FollowOther::Describe(platform::serial::Fields<FollowOther>& f) {
  f("_other", &FollowOther::_other);
  f("_freezeX", &FollowOther::_freezeX);
  f("_freezeY", &FollowOther::_freezeY);
  f("_freezeZ", &FollowOther::_freezeZ);
}

void FollowOther::OnStart() {
  if (Transform* other = _other.Get()) _offset = GetTransform().Position() - other->Position();
}

// Measuring the offset again keeps the object from jumping, since the next goal starts from where
// it stands now. A null target keeps the old offset, and OnFrame then does nothing.
void FollowOther::SetOther(Transform* other) {
  _other.Reset(other);
  if (other) _offset = GetTransform().Position() - other->Position();
}

void FollowOther::OnFrame() {
  Transform* other = _other.Get();
  if (!other) return;
  const Vec3 goal = other->Position() + _offset;
  Vec3 p = GetTransform().Position();
  // A frozen axis keeps the object's own coordinate. With offset (0, 2, -5), the other at (10, 1,
  // 3) and only Y frozen, the goal is (10, 3, -2), and x and z are taken from it.
  if (!_freezeX) p.x = goal.x;
  if (!_freezeY) p.y = goal.y;
  if (!_freezeZ) p.z = goal.z;
  GetTransform().SetPosition(p);
}

void RigidbodyFollowParent::Describe(platform::serial::Fields<RigidbodyFollowParent>& f) {
  f("_parent", &RigidbodyFollowParent::_parent);
}

void RigidbodyFollowParent::OnCreated() {
  _rb.Reset(GetComponent<platform::Rigidbody>());
  if (!_parent)
    if (Transform* parent = GetTransform().Parent()) _parent.Reset(parent->Owner().GetComponent<platform::Rigidbody>());
  platform::Rigidbody* parentBody = _parent.Get();
  // The offsets then keep their defaults, so a body put into _parent later is followed at zero
  // offset and with its own rotation.
  if (!parentBody) return;
  _positionOffset = parentBody->GetTransform().InverseTransformPoint(GetTransform().Position());
  // The order matters because quaternions do not commute: parent * (inverse(parent) * own) gives
  // back own, which is the product OnPhysicsStep forms.
  _rotationOffset = glm::inverse(parentBody->Rotation()) * GetTransform().Rotation();
}

void RigidbodyFollowParent::OnPhysicsStep() {
  platform::Rigidbody* parentBody = _parent.Get();
  platform::Rigidbody* own = _rb.Get();
  if (!parentBody || !own) return;
  own->MovePosition(parentBody->GetTransform().TransformPoint(_positionOffset));
  own->MoveRotation(parentBody->Rotation() * _rotationOffset);
}

}  // namespace game
