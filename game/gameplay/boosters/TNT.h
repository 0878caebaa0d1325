#pragma once
// An explosive crate: the snake that runs into it loses the level, unless it is
// invulnerable. Only a direct contact counts, and it goes off once.
#include "game/gameplay/boosters/TrainContactProp.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class TNT : public TrainContactProp {
 public:
  platform::Ref<platform::SceneObject> _visual;
  platform::Ref<platform::SceneObject> _particleSystem;

  bool Exploded() const { return WentOff(); }

  static void Describe(platform::serial::Fields<TNT>& f);

 protected:
  bool OnTrainContact() override;
};

}  // namespace game
