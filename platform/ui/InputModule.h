#pragma once
// Input modules turn pointer events into UI events for the event system on their object.
//
// PointerInputModule, the standard one, per pointer id (touch semantics):
//  - Down: raycast; enter/exit as the hit changed; the press receiver is the nearest
//    pointer-down handler at or above the hit, which gets PointerDown (else the nearest
//    click handler, which gets nothing yet); click count; the nearest drag handler
//    becomes the drag target and gets InitializePotentialDrag.
//  - Move: enter/exit; once the pointer is DragThresholdPixels() from the press
//    position (or at once without useDragThreshold) the drag target gets BeginDrag,
//    the press ends for a receiver that is not the drag target (PointerUp), no click can
//    follow, and every move after sends Drag.
//  - Up: PointerUp to the receiver; PointerClick when the receiver is the click handler
//    under the pointer now and no drag began; else Drop to the drop handler under the
//    pointer after a drag; EndDrag; exits for everything the pointer was over.
// A drag thus starts on a child without drag handlers (a button) and goes to the
// enclosing handler (a scroll view), and that button does not click.
//
// Derived modules can gate receivers: GatePointer is asked before PointerDown (Press),
// PointerUp (Release), PointerClick (Click), before an object becomes the drag target
// (Drag) and before Drop; a refused press still records its receiver as pressed. A
// release let through with mayClick false reaches the receiver with releaseOnly set and
// ends without a click. Each click decision is reported to OnClickResolved.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
struct PointerEvent;
}

namespace platform::ui {

class EventSystem;

class BaseInputModule : public UIBehaviour {
 public:
  // One input phase: this frame's input from the engine's InputSystem.
  virtual void Process(EventSystem& eventSystem) = 0;
  // One pointer event, now.
  virtual void ProcessPointer(EventSystem& eventSystem, const PointerEvent& e) = 0;
  virtual void ProcessScroll(EventSystem& eventSystem, const Vec2& position, const Vec2& delta) = 0;
  virtual bool IsPointerOverGameObject(int pointerId) const = 0;

 protected:
  bool NeedsRectTransform() const override { return false; }
};

class PointerInputModule : public BaseInputModule {
 public:
  enum class Gate { Press, Release, Click, Drag, Drop };
  struct GateResult {
    bool allowed = true;
    bool isTarget = true;  // for a filter's own bookkeeping (reported with clicks)
    bool mayClick = true;  // Release: a click may still follow
  };

  void Process(EventSystem& eventSystem) override;
  void ProcessPointer(EventSystem& eventSystem, const PointerEvent& e) override;
  void ProcessScroll(EventSystem& eventSystem, const Vec2& position, const Vec2& delta) override;
  bool IsPointerOverGameObject(int pointerId) const override;

  // The record of a pointer seen before; nullptr otherwise.
  PointerEventData* GetPointerData(int pointerId) const;

 protected:
  virtual GateResult GatePointer(SceneObject& receiver, Gate gate, const PointerEventData& data);
  // After a release on the pressed click handler: delivered says whether it got the
  // click, isTarget what the gate said.
  virtual void OnClickResolved(SceneObject& receiver, bool delivered, bool isTarget, const PointerEventData& data);

  // Ends what the pointers were over (exit events); presses and drags are dropped.
  void OnDisabled() override;

 private:
  PointerEventData& DataFor(int pointerId);
  void Raycast(EventSystem& es, PointerEventData& data);
  void Press(EventSystem& es, PointerEventData& data);
  void Release(PointerEventData& data);
  void Drag(EventSystem& es, PointerEventData& data);
  void EnterExit(PointerEventData& data, SceneObject* newEnter);
  double Now() const;

  std::vector<std::unique_ptr<PointerEventData>> _pointers;
  std::unique_ptr<PointerEventData> _scrollData;
  std::vector<RaycastResult> _results;
};

}  // namespace platform::ui
