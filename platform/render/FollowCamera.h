#pragma once
// A virtual follow camera: each late frame it places the camera it drives at the follow
// target plus followOffset, aims it at lookAt (or the follow target), and writes its
// lens. With damping 0 it snaps; otherwise position and aim approach the goal with a
// time constant of `damping` seconds (about 99 % of the gap closed after 4.6 x damping).
// The first update after enabling always snaps.
//
// The offset is in world axes by default (the snake game's top-down rig relies on it
// not turning with the snake); OffsetSpace::TargetYaw turns it with the target's yaw.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {

class Camera;
class Transform;

class FollowCamera : public Component {
 public:
  struct Lens {
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    static void Describe(serial::Fields<Lens>& f);
  };
  enum class OffsetSpace { World, TargetYaw };

  Ref<Transform> follow;
  Ref<Transform> lookAt;
  // False when the camera has no follow-offset part: it is then not moved, only aimed.
  bool hasFollowOffset = true;
  Vec3 followOffset{0, 0, -10};
  OffsetSpace offsetSpace = OffsetSpace::World;
  float damping = 0;        // seconds; 0 snaps the position
  float lookAtDamping = 0;  // seconds; 0 snaps the aim
  Lens lens;
  // The camera driven; unset means the camera on this object, else the main camera.
  Ref<Camera> output;

  static void Describe(serial::Fields<FollowCamera>& f);

  Camera* OutputCamera() const;
  // The driven camera's projection; false without a camera.
  bool IsOrthographic() const;
  // Places the camera on its goal now, ignoring damping.
  void SnapToTargets();
  // One update with the given frame time (the late frame does this with game time).
  void UpdateCamera(float deltaTime);

 protected:
  void OnEnabled() override { _snapNext = true; }
  void OnLateFrame() override;

 private:
  bool _snapNext = true;
};

}  // namespace platform
