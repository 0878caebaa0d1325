/*
 * Turns each frame's pointer events into swipes, taps and pinches. A handler on the input system
 * walks the events in order and feeds them to a list of touches kept in the order the fingers went
 * down; the first two entries are the pinch pair. A touch stores its new position before a gesture
 * is built from it and moves lastEventPosition on afterwards, so a delta spans the way since the
 * previous report. On a lift the touch leaves the list before listeners run, so they see the count
 * of fingers left.
 */
#include "platform/input/TouchGestures.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"

namespace platform {

// ---- TouchGestures ----

TouchGestures::TouchGestures(Engine& engine) : _engine(&engine) {
  _handler = InputSystem::Of(engine).AddInputHandler([this] { Process(); });
}

TouchGestures::~TouchGestures() = default;

TouchGestures& TouchGestures::Of(Engine& engine) { return engine.Module<TouchGestures>(); }

// At 320 dpi a setting of 10 becomes 20 screen pixels; without a known dpi the setting is used as
// it is.
static float ScaledPixels(float pixels) {
  const float dpi = Screen::Dpi();
  return dpi > 0 ? pixels * dpi / GestureSettings::REFERENCE_DPI : pixels;
}

float TouchGestures::SwipeThresholdPixels() const { return ScaledPixels(settings.swipeThresholdPixels); }
float TouchGestures::PinchThresholdPixels() const { return ScaledPixels(settings.pinchThresholdPixels); }

void TouchGestures::Process() {
  const InputSystem& input = InputSystem::Of(*_engine);
  for (const PointerEvent& e : input.PointerEventsThisFrame()) {
    switch (e.phase) {
      case PointerPhase::Down: Down(e.pointerId, e.position); break;
      case PointerPhase::Move:
        if (Touch* t = FindTouch(e.pointerId)) Move(*t, e.position);
        break;
      case PointerPhase::Up: Up(e.pointerId, e.position); break;
    }
  }
}

TouchGestures::Touch* TouchGestures::FindTouch(int id) {
  for (Touch& t : _touches)
    if (t.id == id) return &t;
  return nullptr;
}

Gesture TouchGestures::Make(const Touch& touch) const {
  Gesture g;
  g.fingerIndex = touch.id;
  g.touchCount = TouchCount();
  g.startPosition = touch.start;
  g.position = touch.position;
  g.deltaPosition = touch.position - touch.lastEventPosition;
  // Both times come from the unscaled clock, so the engine's time scale does not stretch or
  // shorten a tap.
  g.actionTime = static_cast<float>(_engine->GetTimeState().unscaledTime - touch.downTime);
  return g;
}

// Reads the first two entries unchecked, so callers first make sure that two fingers are down.
float TouchGestures::PairDistance() const { return glm::distance(_touches[0].position, _touches[1].position); }
Vec2 TouchGestures::PairCentre() const { return (_touches[0].position + _touches[1].position) * 0.5f; }

void TouchGestures::Down(int id, const Vec2& position) {
  if (FindTouch(id)) return;  // a second down without an up: the first one stands
  Touch t;
  t.id = id;
  t.start = t.position = t.lastEventPosition = position;
  t.downTime = _engine->GetTimeState().unscaledTime;
  _touches.push_back(t);
  if (_touches.size() < 2) return;
  // More than one finger: no taps, and the one-finger swipe is over.
  for (Touch& other : _touches) {
    other.tapCandidate = false;
    if (other.swiping) {
      other.swiping = false;
      onSwipeEnd.Invoke(Make(other));
    }
  }
  // A third finger leaves a running pinch and its distances alone, as the pair stays the first
  // two.
  if (_touches.size() == 2) {
    _pinching = false;
    _pairStartDistance = _pairLastDistance = PairDistance();
  }
}

void TouchGestures::Move(Touch& touch, const Vec2& position) {
  if (position == touch.position) return;
  touch.position = position;
  // The touch lives inside _touches, so its address gives its index.
  const size_t index = static_cast<size_t>(&touch - _touches.data());
  if (_touches.size() >= 2) {
    if (index > 1) return;  // only the first two fingers pinch
    const float distance = PairDistance();
    // Until the threshold is passed _pairLastDistance stays at the start, so the first pinch
    // carries the whole change: from 300, 303 is silent and 320 reports 20.
    if (!_pinching && std::fabs(distance - _pairStartDistance) < PinchThresholdPixels()) return;
    _pinching = true;
    if (distance == _pairLastDistance) return;
    Gesture g = Make(touch);
    g.position = PairCentre();
    g.deltaPinch = std::fabs(distance - _pairLastDistance);
    const bool closing = distance < _pairLastDistance;
    _pairLastDistance = distance;
    touch.lastEventPosition = position;
    (closing ? onPinchIn : onPinchOut).Invoke(g);
    onPinch.Invoke(g);
    return;
  }
  if (!touch.swiping) {
    // Measured from the start, not from the last move, so a slow drag in small steps still becomes
    // a swipe.
    if (glm::distance(touch.start, position) < SwipeThresholdPixels()) return;
    touch.swiping = true;
    touch.tapCandidate = false;
    const Gesture g = Make(touch);
    touch.lastEventPosition = position;
    onSwipeStart.Invoke(g);
    return;
  }
  const Gesture g = Make(touch);
  touch.lastEventPosition = position;
  onSwipe.Invoke(g);
}

void TouchGestures::Up(int id, const Vec2& position) {
  Touch* found = FindTouch(id);
  if (!found) return;
  found->position = position;
  // Copied because the erase below invalidates found.
  const Touch touch = *found;
  const size_t index = static_cast<size_t>(found - _touches.data());
  // A third finger's lift is no pair end; it falls through and raises nothing, since its
  // tapCandidate is already cleared.
  const bool wasPair = _touches.size() >= 2 && index <= 1;
  const Gesture g = Make(touch);
  _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(index));
  if (wasPair) {
    if (_pinching) {
      _pinching = false;
      Gesture end = g;
      end.touchCount = TouchCount();
      onPinchEnd.Invoke(end);
    }
    // The fingers left start afresh: their next swipe begins where they are now.
    for (Touch& other : _touches) {
      other.start = other.lastEventPosition = other.position;
      other.swiping = false;
    }
    // With a third finger down a new pair forms, which has to pass the pinch threshold itself.
    if (_touches.size() >= 2) _pairStartDistance = _pairLastDistance = PairDistance();
    return;
  }
  Gesture end = g;
  end.touchCount = TouchCount();
  if (touch.swiping) {
    onSwipeEnd.Invoke(end);
  } else if (touch.tapCandidate && end.actionTime <= settings.tapMaxSeconds) {
    onSimpleTap.Invoke(end);
  }
}

}  // namespace platform
