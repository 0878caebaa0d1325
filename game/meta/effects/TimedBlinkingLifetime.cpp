/*
 * Runs an object's last seconds as a routine that enabling starts and disabling stops: a wait, two
 * phases that toggle the target's active state, then destruction. The target's state is read once
 * at creation and put back on enabling, so a blink cut short does not carry over into the next
 * life.
 */
#include "game/meta/effects/TimedBlinkingLifetime.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void TimedBlinkingLifetime::Describe(platform::serial::Fields<TimedBlinkingLifetime>& f) {
  f("_stableDuration", &TimedBlinkingLifetime::_stableDuration);
  f("_slowBlinkDuration", &TimedBlinkingLifetime::_slowBlinkDuration);
  f("_fastBlinkDuration", &TimedBlinkingLifetime::_fastBlinkDuration);
  f("_slowBlinkPeriod", &TimedBlinkingLifetime::_slowBlinkPeriod);
  f("_blinkTarget", &TimedBlinkingLifetime::_blinkTarget);
}

void TimedBlinkingLifetime::OnCreated() {
  if (!_blinkTarget && GetTransform().ChildCount() > 0) _blinkTarget.Reset(&GetTransform().GetChild(0)->Owner());
  if (!_blinkTarget) {
    platform::Log::Warning(Owner().Name() + " has TimedBlinkingLifetime but no blink target set.");
    return;
  }
  _initialBlinkState = _blinkTarget->ActiveSelf();
}

void TimedBlinkingLifetime::OnEnabled() {
  _isDestroying = false;
  StopRoutine(_lifetimeRoutine);
  if (platform::SceneObject* target = _blinkTarget.Get()) target->SetActive(_initialBlinkState);
  _lifetimeRoutine = StartRoutine(Lifetime());
}

void TimedBlinkingLifetime::OnDisabled() {
  StopRoutine(_lifetimeRoutine);
  // When the disabling comes from the routine's own Destroy, the target stays as the last toggle
  // left it.
  if (_isDestroying) return;
  if (platform::SceneObject* target = _blinkTarget.Get()) target->SetActive(_initialBlinkState);
}

platform::Routine TimedBlinkingLifetime::Blink(float duration, float period) {
  platform::SceneObject* target = _blinkTarget.Get();
  if (!target) {
    // Without a target the phase still takes its time, so the object lives equally long.
    co_await platform::WaitSeconds(duration);
    co_return;
  }
  // The period is the time between toggles, and the last wait is cut to what is left: 1 s with 0.3
  // toggles at 0, 0.3, 0.6 and 0.9, then waits 0.1.
  for (float elapsed = 0; elapsed < duration;) {
    // Fetched again on each pass, as the target may be destroyed during a wait.
    if ((target = _blinkTarget.Get())) target->SetActive(!target->ActiveSelf());
    // A period of 0 would never end the phase: it toggles once and waits the phase out.
    const float step = std::min(period > 0 ? period : duration, duration - elapsed);
    elapsed += step;
    co_await platform::WaitSeconds(step);
  }
}

platform::Routine TimedBlinkingLifetime::Lifetime() {
  if (_stableDuration > 0) co_await platform::WaitSeconds(_stableDuration);
  if (_slowBlinkDuration > 0) co_await Blink(_slowBlinkDuration, _slowBlinkPeriod);
  if (_fastBlinkDuration > 0) co_await Blink(_fastBlinkDuration, _slowBlinkPeriod * 0.5f);
  // Set before Destroy, because OnDisabled reads it.
  _isDestroying = true;
  platform::Destroy(Owner());
}

}  // namespace game
