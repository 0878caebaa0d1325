#pragma once
// Small followers: attachment points handed out one object per point (the snake's tail
// carries one), an object following another one's position axis by axis, and a body
// glued to a parent body at a fixed local offset.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Rigidbody;
}

namespace game {

class PointAllocator : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Transform>> points;

  // The first free point, now taken; none when all are taken.
  platform::Transform* GetNextFreePoint();
  // With a point the object is attached to it and activated; without one it is hidden.
  void FinishAttach(platform::SceneObject& obj, platform::Transform* point);
  void ResetAllPoints();

  static void Describe(platform::serial::Fields<PointAllocator>& f);

 protected:
  void OnCreated() override { occupied.assign(points.size(), false); }

 private:
  std::vector<bool> occupied;
};

class FollowOther : public platform::Component {
 public:
  platform::Ref<platform::Transform> _other;
  bool _freezeX = false;
  bool _freezeY = false;
  bool _freezeZ = false;

  void SetOther(platform::Transform* other);
  const platform::Vec3& Offset() const { return _offset; }

  static void Describe(platform::serial::Fields<FollowOther>& f);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::Vec3 _offset{0};
};

class RigidbodyFollowParent : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> _parent;

  static void Describe(platform::serial::Fields<RigidbodyFollowParent>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  platform::Ref<platform::Rigidbody> _rb;
  platform::Vec3 _positionOffset{0};
  platform::Quat _rotationOffset{1, 0, 0, 0};
};

}  // namespace game
