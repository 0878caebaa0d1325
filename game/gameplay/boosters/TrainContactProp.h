#pragma once
// The part the level's one-shot props share: their own collider made solid, a contact of a
// collider tagged "Train" (a collision, or the snake head's trigger) handed to the prop
// once, and the prop's object destroyed a while after it went off.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace platform {
class Collider;
}

namespace game {

class TrainContactProp : public platform::Component {
 public:
  static constexpr float DESTROY_DELAY = 3;

  bool WentOff() const { return _wentOff; }

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  // False when the prop lets this contact pass; it is then asked again at the next one.
  virtual bool OnTrainContact() = 0;
  void DisableOwnCollider();
  void DestroyLater();

 private:
  void Touch(const platform::Collider& other);
  platform::Routine DestroyAfterDelay();

  platform::Ref<platform::Collider> _collider;
  bool _wentOff = false;
};

}  // namespace game
