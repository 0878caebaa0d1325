#pragma once
// A limited life for a dropped object: still for a while, a slow blink, a fast blink, then
// the object destroys itself. Every enable starts the whole life over from the target's
// state at creation, so a pooled object blinks afresh.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class TimedBlinkingLifetime : public platform::Component {
 public:
  float _stableDuration = 1.5f;
  float _slowBlinkDuration = 1;
  float _fastBlinkDuration = 0.5f;
  float _slowBlinkPeriod = 0.3f;
  // The first child when unset.
  platform::Ref<platform::SceneObject> _blinkTarget;

  bool IsDestroying() const { return _isDestroying; }

  static void Describe(platform::serial::Fields<TimedBlinkingLifetime>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Routine Lifetime();
  platform::Routine Blink(float duration, float period);

  platform::RoutineHandle _lifetimeRoutine;
  bool _initialBlinkState = false;
  bool _isDestroying = false;
};

}  // namespace game
