#pragma once
// A booster pickup placed in the level: the snake runs into it and its booster is used.
#include "game/gameplay/boosters/TrainContactProp.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class BoosterAsset;

class BlockerBooster : public TrainContactProp {
 public:
  static constexpr float SHRINK_SECONDS = 0.2f;

  platform::Ref<platform::SceneObject> _visual;
  platform::Ref<platform::SceneObject> _particleSystem;
  platform::AssetRef<BoosterAsset> _booster;

  bool PickedUp() const { return WentOff(); }

  static void Describe(platform::serial::Fields<BlockerBooster>& f);

 protected:
  bool OnTrainContact() override;
};

}  // namespace game
