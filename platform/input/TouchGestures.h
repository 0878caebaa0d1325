#pragma once
// Touch gestures over the input system's pointers (TouchGestures::Of(engine)), recognised
// in the input phase from that frame's pointer events:
//
//  - one finger: once it has moved SwipeThresholdPixels() from where it went down, swipe
//    start, then a swipe on each move, and swipe end when it lifts. A second finger going
//    down ends the swipe; when one finger is left, its next swipe starts where it is then.
//  - a simple tap: a finger that lifts within tapMaxSeconds, without having swiped and
//    without another finger down meanwhile.
//  - two fingers: once their distance has changed PinchThresholdPixels() from the start of
//    the pair, on each change pinch in (closing) or pinch out (opening) with the change as
//    a positive deltaPinch, then pinch; pinch end when either lifts.
//
// Listeners are called in order of addition; one whose connection ends (also from inside a
// listener) is not called again, one added from inside a listener first hears the next event.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"

namespace platform {

class InputSystem;

// Every threshold of the recogniser, in one place. Pixel distances are at 160 dpi and
// scale with the screen's dpi, as the UI's drag threshold does.
struct GestureSettings {
  static constexpr float REFERENCE_DPI = 160.0f;
  float swipeThresholdPixels = 10.0f;
  float pinchThresholdPixels = 5.0f;
  float tapMaxSeconds = 0.3f;
};

struct Gesture {
  int fingerIndex = 0;         // the pointer id
  int touchCount = 0;          // fingers down when the event was raised
  Vec2 startPosition{0};       // where the gesture began (pixels, origin bottom-left)
  Vec2 position{0};            // where the finger is now; the pair's centre for pinches
  Vec2 deltaPosition{0};       // moved since the last event of this finger
  float deltaPinch = 0;        // pinches: the change of the fingers' distance, positive
  float actionTime = 0;        // seconds since the finger went down
};

// Listeners of one gesture, each ended by the connection AddListener hands out.
class GestureEvent : public ListenerList<const Gesture&> {
 public:
  Connection AddListener(Listener listener) { return Add(std::move(listener)); }
  size_t ListenerCount() const { return Count(); }
};

class TouchGestures : public IEngineModule {
 public:
  explicit TouchGestures(Engine& engine);
  ~TouchGestures() override;
  static TouchGestures& Of(Engine& engine);
  static TouchGestures* Find(const Engine& engine) { return engine.FindModule<TouchGestures>(); }

  GestureEvent onSwipeStart, onSwipe, onSwipeEnd;
  GestureEvent onPinchIn, onPinchOut, onPinch, onPinchEnd;
  GestureEvent onSimpleTap;

  GestureSettings settings;
  float SwipeThresholdPixels() const;
  float PinchThresholdPixels() const;

  // Fingers down now.
  int TouchCount() const { return static_cast<int>(_touches.size()); }

 private:
  struct Touch {
    int id = 0;
    Vec2 start{0};     // where it went down, or where its next swipe may start
    Vec2 position{0};
    Vec2 lastEventPosition{0};
    double downTime = 0;
    bool swiping = false;
    bool tapCandidate = true;
  };

  void Process();
  Touch* FindTouch(int id);
  void Down(int id, const Vec2& position);
  void Move(Touch& touch, const Vec2& position);
  void Up(int id, const Vec2& position);
  float PairDistance() const;
  Vec2 PairCentre() const;
  Gesture Make(const Touch& touch) const;

  Engine* _engine;
  Connection _handler;
  std::vector<Touch> _touches;
  bool _pinching = false;
  float _pairStartDistance = 0;
  float _pairLastDistance = 0;
};

}  // namespace platform
