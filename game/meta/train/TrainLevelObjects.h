#pragma once
// The three scene objects the train shows while it is at one train level.
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

struct TrainLevelObjects {
  platform::Ref<platform::Transform> Cone;
  platform::Ref<platform::Transform> Particles;
  platform::Ref<platform::Transform> Collider;

  // Shows or hides the three together; unset ones are skipped.
  void SetActive(bool activate) const;

  static void Describe(platform::serial::Fields<TrainLevelObjects>& f);
};

}  // namespace game
