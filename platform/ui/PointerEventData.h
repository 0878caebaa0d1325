#pragma once
// The state of one pointer as the UI events see it. One record per pointer id lives in
// the input module from the pointer's first event on and is handed to every handler.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Raycast.h"

namespace platform {
class Camera;
}

namespace platform::ui {

enum class InputButton { Left, Right, Middle };

class PointerEventData {
 public:
  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vec2 position{0};       // screen pixels, origin bottom-left
  Vec2 delta{0};          // movement since the pointer's previous event
  Vec2 pressPosition{0};  // where the current press came down
  Vec2 scrollDelta{0};    // for scroll events; positive y scrolls up
  float clickTime = 0;    // unscaled time of the last press
  int clickCount = 0;     // presses on the same receiver, each within CLICK_INTERVAL of the last
  bool eligibleForClick = false;
  // During a release: the input module let the release through but refused the click
  // that could follow (an input filter changed while the pointer was held).
  bool releaseOnly = false;
  bool dragging = false;
  bool useDragThreshold = true;  // a handler of the drag's initialisation may turn it off
  bool used = false;             // set by Use(); cleared before each event

  Ref<SceneObject> pointerEnter;     // the object the pointer is over (the hit itself)
  Ref<SceneObject> pointerPress;     // the receiver of the press (down handler, else click handler)
  Ref<SceneObject> rawPointerPress;  // the hit object of the press
  Ref<SceneObject> lastPress;        // the previous pointerPress, for click counting
  Ref<SceneObject> pointerDrag;      // the drag handler found at the press
  std::vector<Ref<SceneObject>> hovered;  // every object that got an enter without an exit
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  static constexpr float CLICK_INTERVAL = 0.3f;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
  bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }
  // The camera of the canvas the press landed on (nullptr for overlays); converts the
  // press's screen points into that canvas.
  Camera* PressEventCamera() const;
  // The same for the canvas under the pointer now.
  Camera* EnterEventCamera() const;
};

}  // namespace platform::ui
