/*
 * Runs each flight as a timer on unscaled time, so it goes on while game time is slowed or paused.
 * A frame first advances the flights and calls back those that have arrived, then drops the
 * finished ones.
 */
#include "game/gameplay/hud/UIElementMover.h"

#include "platform/engine/Instance.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

UIElementMover* UIElementMover::Instance() { return platform::Instance<UIElementMover>::Get(); }

void UIElementMover::Describe(platform::serial::Fields<UIElementMover>& f) {
  f("appearDuration", &UIElementMover::appearDuration);
  f("moveDuration", &UIElementMover::moveDuration);
  f("disappearDuration", &UIElementMover::disappearDuration);
}

void UIElementMover::OnCreated() {
  if (!platform::Instance<UIElementMover>::Claim(*this)) return;
  _flights.reserve(32);
}

void UIElementMover::OnDestroyed() { platform::Instance<UIElementMover>::Release(*this); }

void UIElementMover::SpawnImage(const std::string&, platform::Transform*, std::function<void()> onArrival) {
  _flights.push_back({0, false, std::move(onArrival)});
  ++_activeItemCounter;
}

void UIElementMover::OnFrame() {
  if (_flights.empty()) return;
  const float dt = platform::Time::UnscaledDeltaTime();
  const float arrival = appearDuration + moveDuration;
  // With the default durations a flight arrives at 1.1 s and is dropped at 1.4 s.
  const float end = arrival + disappearDuration;
  // A callback may start new flights; walk by index and only over those present now.
  const size_t count = _flights.size();
  for (size_t i = 0; i < count; ++i) {
    _flights[i].elapsed += dt;
    if (!_flights[i].arrived && _flights[i].elapsed >= arrival) {
      _flights[i].arrived = true;
      // The callback is moved to a local because it may add a flight, and a growing vector would
      // relocate the function while it runs.
      std::function<void()> cb = std::move(_flights[i].onArrival);
      if (cb) cb();
    }
  }
  size_t kept = 0;
  // The size is read again here so that flights added by callbacks are kept too. A long frame that
  // passes both times still calls back, as arrivals are handled before this removal.
  for (size_t i = 0; i < _flights.size(); ++i) {
    if (_flights[i].elapsed >= end) {
      --_activeItemCounter;
      continue;
    }
    if (kept != i) _flights[kept] = std::move(_flights[i]);
    ++kept;
  }
  _flights.resize(kept);
}

}  // namespace game
