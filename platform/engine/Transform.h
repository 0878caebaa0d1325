#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values
// are cached and recomputed lazily after a change anywhere above.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;

  Vec3 LocalPosition() const { return _localPosition; }
  Quat LocalRotation() const { return _localRotation; }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(math::Euler(deg)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }

  Vec3 Forward() const { return Rotation() * math::FORWARD; }
  Vec3 Right() const { return Rotation() * math::RIGHT; }
  Vec3 Up() const { return Rotation() * math::UP; }
  void SetForward(const Vec3& forward) { SetRotation(math::LookRotation(forward)); }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
  void LookAt(const Vec3& worldPoint, const Vec3& up = math::UP);

  // Hierarchy (children are owned by the scene object).
  Transform* Parent() const;
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // "A/B/C" relative to this transform; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;
  Transform* Root();

  // Counts every change of this transform's world pose (own or inherited), so other
  // layers (physics, rendering) can tell what moved since they last looked.
  uint64_t WorldVersion() const { return _version; }
  bool HasChanged() const { return _hasChanged; }
  void ClearHasChanged() { _hasChanged = false; }

 protected:
  // This transform changed, or an ancestor changed while this one was clean: a hint
  // for caches, not a report of every ancestor move (an already dirty subtree is not
  // walked again).
  virtual void OnTransformChanged() {}
  // This transform moved among its siblings (layout groups re-lay out on it).
  virtual void OnSiblingOrderChanged() {}

 private:
  friend class SceneObject;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;

  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};
  bool _hasChanged = true;
  mutable bool _dirty = true;
  mutable Mat4 _localToWorld{1};
  mutable Vec3 _worldPosition{0};
  mutable Quat _worldRotation{1, 0, 0, 0};
  uint64_t _version = 1;
};

}  // namespace platform
