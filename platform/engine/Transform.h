#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values
// are cached and recomputed lazily after a change anywhere above: each transform stamps
// its own changes from one clock and reads its ancestors' stamps when asked, so a change
// costs the same however large the subtree below it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace platform {

class Engine;
class MovedTransforms;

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

  // Changes with every change of this transform's world pose (own or inherited), so
  // other layers (physics, rendering) can tell what moved since they last looked. Never
  // 0; walks up to the root.
  uint64_t WorldVersion() const;
  bool HasChanged() const { return WorldVersion() != _clearedAt; }
  void ClearHasChanged() { _clearedAt = WorldVersion(); }

 protected:
  // This transform's own values or its parent changed (not an ancestor's move).
  virtual void OnTransformChanged() {}
  // This transform moved among its siblings (layout groups re-lay out on it).
  virtual void OnSiblingOrderChanged() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class MovedTransforms;
  void MarkDirty();
  void UpdateWorld() const;

  // Stamps of all transforms, so that the larger of two stamps is the later change.
  static inline uint64_t s_clock = 1;

  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};
  mutable Mat4 _localToWorld{1};
  mutable Vec3 _worldPosition{0};
  mutable Quat _worldRotation{1, 0, 0, 0};
  uint64_t _changedAt = 1;       // stamp of this transform's own last change
  mutable uint64_t _worldAt = 0;  // world version the cached world values are of
  uint64_t _clearedAt = 0;       // world version at ClearHasChanged
  uint8_t _listedIn = 0;         // bits of the moved lists that hold this transform
};

// The transforms of one engine whose own values changed since the list was last drained,
// each listed once: a module that keeps world poses (physics, visibility) visits what
// moved, and the subtrees below it, instead of asking everything it keeps. Up to
// MAX_LISTS live at once per engine.
class MovedTransforms {
 public:
  static constexpr int MAX_LISTS = 8;
  explicit MovedTransforms(Engine& engine);
  ~MovedTransforms();
  MovedTransforms(const MovedTransforms&) = delete;
  MovedTransforms& operator=(const MovedTransforms&) = delete;

  // fn(Transform&) for each listed transform still alive, in order of first change
  // (a transform changed during the drain is visited in it too); then the list is empty.
  template <class Fn>
  void Drain(Fn&& fn) {
    for (size_t i = 0; i < _entries.size(); ++i) {
      Transform* t = _entries[i].transform;
      if (!ObjectTable::IsAlive(_entries[i].id)) continue;
      t->_listedIn &= static_cast<uint8_t>(~_bit);
      fn(*t);
    }
    _entries.clear();
  }
  size_t Size() const { return _entries.size(); }

 private:
  friend class Transform;
  struct Entry {
    Transform* transform;
    ObjectId id;
  };
  Engine& _engine;
  uint8_t _bit = 0;
  std::vector<Entry> _entries;
};

}  // namespace platform
