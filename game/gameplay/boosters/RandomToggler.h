#pragma once
// Blinks the children of an interface element: every interval a few of them, picked at
// random, are switched on or off.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace game {

class RandomToggler : public platform::Component {
 public:
  int togglePerTick = 3;
  float interval = 1.5f;
  float activateProbability = 0.5f;

  static void Describe(platform::serial::Fields<RandomToggler>& f);

 protected:
  void OnEnabled() override;

 private:
  platform::Routine Blink();

  platform::RoutineHandle _loop;
};

}  // namespace game
