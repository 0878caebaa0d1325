#pragma once
// The event system: the first enabled one of an engine is current. Each frame, in the
// input phase, it hands this frame's pointer events (from InputSystem) to its input
// module, the first enabled BaseInputModule on its object, which raycasts them into the
// canvases and sends the UI events. The back key (Escape) going down raises onBack and
// shows in BackPressedThisFrame().
//
// Drags begin once the pointer has moved DragThresholdPixels() from where it was
// pressed: pixelDragThreshold at 160 dpi, scaled by the screen's dpi (10 px at 160 dpi
// is about 20 px on a 326 dpi phone).
#include <vector>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace platform {
struct PointerEvent;
}

namespace platform::ui {

class BaseInputModule;
class CanvasSystem;
class PointerEventData;

class EventSystem : public UIBehaviour {
 public:
  static constexpr float REFERENCE_DPI = 160.0f;

  float pixelDragThreshold = 10.0f;
  UiEvent<> onBack;
  static void Describe(serial::Fields<EventSystem>& f);

  // The current event system of the current engine; nullptr when none.
  static EventSystem* Current();

  float DragThresholdPixels() const;
  BaseInputModule* CurrentInputModule() const;

  // Every enabled raycaster's hits at eventData.position, nearest first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  void RaycastAll(const Vec2& screenPoint, std::vector<RaycastResult>& results);
  // A pointer of this id is over a UI object.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  bool BackPressedThisFrame() const;

  // Entries for hosts without an input system and for tests: handled now, as in the
  // input phase (canvases and layouts are brought up to date first).
  void ProcessPointer(const PointerEvent& e);
  void ProcessScroll(const Vec2& position, const Vec2& delta);

  // One input phase; the canvas system calls it for the current event system.
  void Process();

 protected:
  bool NeedsRectTransform() const override { return false; }
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  CanvasSystem* _system = nullptr;
  uint64_t _backFrame = 0;
};

}  // namespace platform::ui
