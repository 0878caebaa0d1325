/*
 * Turns pointer events into UI events on scene objects, with one lasting record per pointer id.
 * ProcessPointer updates the record's position, raycasts, and hands the hit to the press, drag,
 * release and hover steps, which talk to each other through that record alone. Its press receiver,
 * drag target and click eligibility say whether the pointer is held; the list of hovered objects
 * says who is still owed an exit. Handlers run in the middle of these steps and may destroy
 * objects or disable the module, so state is often read again after a call. Scrolling has a
 * separate record.
 */
#include "platform/ui/InputModule.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"

namespace platform::ui {
namespace {

// Counts the object itself as its own ancestor; a null object gives false.
bool IsAtOrAbove(const SceneObject* ancestor, const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// The nearest object at or above both. For two buttons in one panel it is the panel; for a button
// and its own label it is the button. Null when either is null or they share no root.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* t = a; t; t = t->Parent())
    if (IsAtOrAbove(t, b)) return t;
  return nullptr;
}

// A press ends by setting the receiver to none; the one before is kept for counting clicks.
void SetPointerPress(PointerEventData& data, SceneObject* receiver) {
  // Ending a press that has already ended must not touch lastPress: when a drag ended the press,
  // the release asks again, and going on would replace the remembered receiver with none.
  if (data.pointerPress.Get() == receiver) return;
  data.lastPress = data.pointerPress;
  data.pointerPress.Reset(receiver);
}

// A held pointer shows on its record as a press receiver, a drag target or a press still
// eligible for a click (a press on nothing); a release clears all three.
bool IsHeld(const PointerEventData& d) {
  return d.pointerPress.IsSet() || d.pointerDrag.IsSet() || d.eligibleForClick;
}

}  // namespace

// The default result has all its flags true, so without an override every receiver is let through
// and may click.
PointerInputModule::GateResult PointerInputModule::GatePointer(SceneObject&, Gate, const PointerEventData&) {
  return {};
}

void PointerInputModule::OnClickResolved(SceneObject&, bool, bool, const PointerEventData&) {}

PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
  for (auto& p : _pointers)
    if (p->pointerId == pointerId) return p.get();
  return nullptr;
}

PointerEventData& PointerInputModule::DataFor(int pointerId) {
  if (PointerEventData* d = GetPointerData(pointerId)) return *d;
  auto data = std::make_unique<PointerEventData>();
  data->pointerId = pointerId;
  data->hovered.reserve(16);
  // Records are held by pointer, so a reference to one stays valid when the vector grows for a new
  // id.
  _pointers.push_back(std::move(data));
  return *_pointers.back();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = GetPointerData(pointerId);
  // Follows the last enter/exit, so it turns false after the pointer's up, and also when the
  // entered object is gone.
  return d && d->pointerEnter.Get() != nullptr;
}

double PointerInputModule::Now() const { return Owner().GetEngine().GetTimeState().unscaledTime; }

void PointerInputModule::Process(EventSystem& eventSystem) {
  const auto& events = InputSystem::Of(Owner().GetEngine()).PointerEventsThisFrame();
  // The module is checked before each event because a handler run by the previous one may have
  // disabled it.
  for (size_t i = 0; i < events.size() && IsActiveAndEnabled(); ++i) ProcessPointer(eventSystem, events[i]);
}

void PointerInputModule::ProcessPointer(EventSystem& es, const PointerEvent& e) {
  PointerEventData& data = DataFor(e.pointerId);
  data.used = false;
  data.button = InputButton::Left;
  data.scrollDelta = Vec2(0);
  switch (e.phase) {
    case PointerPhase::Down:
      // Must come before the position and raycast change, so that the old press is released over
      // what it was last above, not over the new hit.
      if (IsHeld(data)) Release(data);  // the up of the last press was lost
      data.delta = Vec2(0);
      data.position = e.position;
      Raycast(es, data);
      Press(es, data);
      break;
    case PointerPhase::Move:
      // Taken before the position is overwritten; the other way round it would be zero.
      data.delta = e.position - data.position;
      data.position = e.position;
      Raycast(es, data);
      EnterExit(data, data.pointerCurrentRaycast.Object());
      if (IsHeld(data)) Drag(es, data);
      break;
    case PointerPhase::Up:
      data.delta = e.position - data.position;
      data.position = e.position;
      Raycast(es, data);
      if (IsHeld(data)) {
        // A release elsewhere than the last move moved the pointer first.
        if (data.IsPointerMoving()) Drag(es, data);
        // The drag handlers just called may have marked the data as used; the release events start
        // unmarked.
        data.used = false;
        Release(data);
      }
      // With touch semantics a lifted pointer hovers over nothing. This also runs when no press
      // was held, and after Release, whose handlers still see the hovered state.
      EnterExit(data, nullptr);
      break;
  }
}

void PointerInputModule::ProcessScroll(EventSystem& es, const Vec2& position, const Vec2& delta) {
  // Kept out of _pointers, so scrolling cannot disturb a press or hover, and GetPointerData does
  // not find it.
  if (!_scrollData) _scrollData = std::make_unique<PointerEventData>();
  PointerEventData& data = *_scrollData;
  data.pointerId = -1;
  data.used = false;
  data.delta = position - data.position;
  data.position = position;
  data.scrollDelta = delta;
  Raycast(es, data);
  // The event starts at the hit and goes up the hierarchy, so a scroll over a child can reach an
  // enclosing handler.
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.Object(), data, &IScrollHandler::OnScroll);
}

void PointerInputModule::Raycast(EventSystem& es, PointerEventData& data) {
  es.RaycastAll(data, _results);
  // The first result is taken as the hit, so the order RaycastAll leaves them in decides. It is
  // stored in the record before handlers run, since _results is shared by all pointers and
  // scrolling.
  if (_results.empty()) data.pointerCurrentRaycast.Clear();
  else data.pointerCurrentRaycast = _results.front();
}

void PointerInputModule::Press(EventSystem&, PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = Vec2(0);
  data.dragging = false;
  // Set again at each press, so turning it off lasts for one press.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  SceneObject* over = data.pointerCurrentRaycast.Object();
  EnterExit(data, over);

  SceneObject* receiver = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over);
  if (receiver) {
    // Only pointer-down handlers are asked here; a receiver found below through its click handler
    // meets its first gate at the release.
    if (GatePointer(*receiver, Gate::Press, data).allowed)
      ExecuteEvents::Execute<IPointerDownHandler>(receiver, data, &IPointerDownHandler::OnPointerDown);
  } else {
    receiver = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  }
  const double now = Now();
  // Must run before SetPointerPress, which replaces lastPress. The interval runs from press to
  // press, as clickTime moves on each time: three quick presses on one button count 1, 2, 3, while
  // a slow one or another receiver starts again at 1.
  if (receiver && receiver == data.lastPress.Get() && now - data.clickTime < PointerEventData::CLICK_INTERVAL)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = static_cast<float>(now);
  SetPointerPress(data, receiver);
  data.rawPointerPress.Reset(over);

  data.pointerDrag.Reset();
  // Searched apart from the press receiver, so the two may differ. If the gate refuses, there is
  // no drag target: Drag returns early and the press stays eligible for a click however far the
  // pointer goes.
  if (SceneObject* dragTarget = ExecuteEvents::GetEventHandler<IDragHandler>(over))
    if (GatePointer(*dragTarget, Gate::Drag, data).allowed) {
      data.pointerDrag.Reset(dragTarget);
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(dragTarget, data,
                                                              &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void PointerInputModule::Drag(EventSystem& es, PointerEventData& data) {
  SceneObject* target = data.pointerDrag.Get();
  if (!data.IsPointerMoving() || !target) return;
  if (!data.dragging) {
    const Vec2 d = data.position - data.pressPosition;
    const float t = es.DragThresholdPixels();
    // Measured from the press position, not the last move, and compared as squares: with a
    // threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
    if (!data.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
      // OnBeginDrag runs while dragging is still false. The same call then goes on to send the
      // first OnDrag.
      ExecuteEvents::Execute<IBeginDragHandler>(target, data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
      data.eligibleForClick = false;
    }
  }
  if (!data.dragging) return;
  SceneObject* pressed = data.pointerPress.Get();
  if (pressed && pressed != target) {
    // The drag goes to an enclosing handler: the press on the child ends here.
    if (GatePointer(*pressed, Gate::Release, data).allowed)
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    SetPointerPress(data, nullptr);
    data.rawPointerPress.Reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void PointerInputModule::Release(PointerEventData& data) {
  SceneObject* over = data.pointerCurrentRaycast.Object();
  data.releaseOnly = false;
  if (SceneObject* pressed = data.pointerPress.Get()) {
    const GateResult gate = GatePointer(*pressed, Gate::Release, data);
    if (gate.allowed) {
      // Set before PointerUp so that the receiver can see in the data that no click will follow. A
      // refused release leaves it false, and the Click gate still decides below.
      data.releaseOnly = !gate.mayClick;
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    }
  }
  // Read again because OnPointerUp may have destroyed the receiver or changed the record.
  SceneObject* pressed = data.pointerPress.Get();
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (pressed && pressed == clickHandler && data.eligibleForClick && data.releaseOnly) {
    OnClickResolved(*pressed, false, false, data);
  } else if (pressed && pressed == clickHandler && data.eligibleForClick) {
    const GateResult gate = GatePointer(*pressed, Gate::Click, data);
    if (gate.allowed) ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    OnClickResolved(*pressed, gate.allowed, gate.allowed && gate.isTarget, data);
  } else if (data.pointerDrag.Get() && data.dragging) {
    if (SceneObject* drop = ExecuteEvents::GetEventHandler<IDropHandler>(over))
      if (GatePointer(*drop, Gate::Drop, data).allowed)
        ExecuteEvents::Execute<IDropHandler>(drop, data, &IDropHandler::OnDrop);
  }
  data.eligibleForClick = false;
  // Moves the receiver to lastPress, where the next press looks for it to count clicks.
  SetPointerPress(data, nullptr);
  data.rawPointerPress.Reset();
  if (SceneObject* dragTarget = data.pointerDrag.Get(); dragTarget && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(dragTarget, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag.Reset();
  data.releaseOnly = false;
}

void PointerInputModule::EnterExit(PointerEventData& data, SceneObject* newEnter) {
  SceneObject* current = data.pointerEnter.Get();
  // With no new object, or with the old one gone, there is no path to compare, so everything still
  // in the hovered list gets its exit.
  if (!newEnter || !current) {
    for (size_t i = 0; i < data.hovered.size(); ++i)
      ExecuteEvents::Execute<IPointerExitHandler>(data.hovered[i].Get(), data, &IPointerExitHandler::OnPointerExit);
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter.Reset();
      return;
    }
    current = nullptr;
  }
  if (current == newEnter) return;
  // Objects above both stay entered. Moving from button A to button B in panel P exits A and
  // enters B; P gets nothing, and hovered goes from A, P to P, B.
  SceneObject* common = CommonRoot(current, newEnter);
  for (SceneObject* t = current; t && t != common; t = t->Parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, data, &IPointerExitHandler::OnPointerExit);
    // Also drops entries whose object has been destroyed.
    std::erase_if(data.hovered, [&](const Ref<SceneObject>& h) { return h.Get() == t || !h.Get(); });
  }
  data.pointerEnter.Reset(newEnter);
  for (SceneObject* t = newEnter; t && t != common; t = t->Parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(t);
  }
}

void PointerInputModule::OnDisabled() {
  for (auto& p : _pointers) {
    // Exits are sent, but no PointerUp or EndDrag. With the fields below cleared the pointer no
    // longer counts as held, so a later up releases nothing.
    EnterExit(*p, nullptr);
    p->eligibleForClick = false;
    p->dragging = false;
    p->pointerPress.Reset();
    p->rawPointerPress.Reset();
    p->pointerDrag.Reset();
  }
}

}  // namespace platform::ui
