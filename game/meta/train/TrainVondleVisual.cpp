/*
 * Feeds an animator from three places. Start picks a first variation and launches an endless
 * routine, the routine triggers a change on a fixed interval, and Happy fires its own trigger when
 * called. Without an animator the routine keeps ticking but sets nothing.
 */
#include "game/meta/train/TrainVondleVisual.h"

#include "platform/core/Random.h"
#include "platform/media/Animator.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void TrainVondleVisual::Describe(platform::serial::Fields<TrainVondleVisual>& f) {
  f("_animator", &TrainVondleVisual::_animator);
}

void TrainVondleVisual::OnStart() {
  // An authored reference wins; the lookup only fills an empty one.
  if (!_animator) _animator.Reset(GetComponent<platform::Animator>());
  if (platform::Animator* animator = _animator.Get())
    animator->SetInteger(RANDOM_PARAMETER, platform::Random::Effects().Range(0, VARIATIONS));
  StartRoutine(ChangeEvery());
}

platform::Routine TrainVondleVisual::ChangeEvery() {
  for (;;) {
    co_await platform::WaitSeconds(CHANGE_INTERVAL);
    Change();
  }
}

void TrainVondleVisual::Change() {
  platform::Animator* animator = _animator.Get();
  if (!animator) return;
  animator->SetTrigger(CHANGE_PARAMETER);
  // Drawn without regard to the last value, so a variation can repeat.
  animator->SetInteger(RANDOM_PARAMETER, platform::Random::Effects().Range(0, VARIATIONS));
}

void TrainVondleVisual::Happy() {
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(HAPPY_PARAMETER);
}

}  // namespace game
