#pragma once
// A booster pickup placed in the level: the snake runs into it and its booster is used.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

class BoosterAsset;

class BlockerBooster : public platform::Component {
 public:
  static constexpr float SHRINK_SECONDS = 0.2f;
  static constexpr float DESTROY_DELAY = 3;

  platform::Ref<platform::SceneObject> _visual;
  platform::Ref<platform::SceneObject> _particleSystem;
  platform::AssetRef<BoosterAsset> _booster;

  bool PickedUp() const { return _pickedUp; }

  static void Describe(platform::serial::Fields<BlockerBooster>& f);

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  // The player snake's head is a trigger: its contact comes this way.
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Touch(const platform::Collider& other);
  platform::Routine DestroyLater();

  platform::Ref<platform::Collider> _collider;
  bool _pickedUp = false;
};

}  // namespace game
