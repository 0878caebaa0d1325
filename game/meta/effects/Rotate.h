#pragma once
// Turns a rigid body steadily about its own axes: Axis × RotationSpeed degrees a second,
// as Euler angles.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Rigidbody;
}

namespace game::ImageEffects::Example {

class Rotate : public platform::Component {
 public:
  float RotationSpeed = 0;
  platform::Vec3 Axis{0, 1, 0};

  static void Describe(platform::serial::Fields<Rotate>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  platform::Ref<platform::Rigidbody> _body;
};

}  // namespace game::ImageEffects::Example
