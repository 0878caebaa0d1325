#pragma once
// An explosive crate: the snake that runs into it loses the level, unless it is
// invulnerable. Only a direct contact counts, and it goes off once.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

class TNT : public platform::Component {
 public:
  static constexpr float DESTROY_DELAY = 3;

  platform::Ref<platform::SceneObject> _visual;
  platform::Ref<platform::SceneObject> _particleSystem;

  bool Exploded() const { return _exploded; }

  static void Describe(platform::serial::Fields<TNT>& f);

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  // The player snake's head is a trigger: its contact comes this way.
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Touch(const platform::Collider& other);
  platform::Routine DestroyLater();

  platform::Ref<platform::Collider> _collider;
  bool _exploded = false;
};

}  // namespace game
