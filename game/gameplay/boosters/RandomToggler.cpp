/*
 * Runs an endless routine that waits, picks random children of its object and sets each on or off
 * by a random draw. Enabling the component starts the routine afresh, so one loop runs at a time.
 */
#include "game/gameplay/boosters/RandomToggler.h"

#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"

namespace game {

void RandomToggler::Describe(platform::serial::Fields<RandomToggler>& f) {
  f("togglePerTick", &RandomToggler::togglePerTick);
  f("interval", &RandomToggler::interval);
  f("activateProbability", &RandomToggler::activateProbability);
}

void RandomToggler::OnEnabled() {
  StopRoutine(_loop);  // a loop left from an earlier enable of the component alone
  _loop = StartRoutine(Blink());
}

platform::Routine RandomToggler::Blink() {
  platform::RandomStream& random = platform::Random::Effects();
  for (;;) {
    // The wait comes first, so children keep their authored state for one interval and an object
    // without children does not loop without pausing.
    co_await platform::WaitSeconds(interval);
    platform::Transform& own = GetTransform();
    const int count = own.ChildCount();
    if (count == 0) continue;
    for (int i = 0; i < togglePerTick; ++i) {
      // Picks are independent: one child can come up twice in a tick, and the last draw then
      // counts.
      platform::Transform* child = own.GetChild(random.Range(0, count));
      // The draw sets the state rather than flipping it, so a picked child may stay as it was.
      child->Owner().SetActive(random.Value() < activateProbability);
    }
  }
}

}  // namespace game
