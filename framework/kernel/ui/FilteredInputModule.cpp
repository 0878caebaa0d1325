/*
 * Decides which scene objects may receive pointer events while a filter is set, and tells
 * callbacks how a touch ended. IsClickable judges an object by name, and GatePointer applies it to
 * each kind of event, remembering per pointer which receiver's press was let through. That memory
 * lets a release reach its object even if the filter changed in between. OnClickResolved then
 * reports the outcome.
 */
#include "framework/kernel/ui/FilteredInputModule.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"

namespace framework {

using platform::SceneObject;
using platform::ui::PointerEventData;

void FilteredInputModule::Describe(platform::serial::Fields<FilteredInputModule>& f) {
  f("horizontalAxis", &FilteredInputModule::horizontalAxis);
  f("verticalAxis", &FilteredInputModule::verticalAxis);
  f("submitButton", &FilteredInputModule::submitButton);
  f("cancelButton", &FilteredInputModule::cancelButton);
  f("inputActionsPerSecond", &FilteredInputModule::inputActionsPerSecond);
  f("repeatDelay", &FilteredInputModule::repeatDelay);
  f("forceModuleActive", &FilteredInputModule::forceModuleActive);
  f("clickableObject", &FilteredInputModule::clickableObject);
  f("clickableWithoutCallbackObjects", &FilteredInputModule::clickableWithoutCallbackObjects);
}

// An event that is neither press nor release, or has no object, is refused even without a filter.
// With no clickableObject set, everything else passes as a target, and the list of further names
// is not consulted.
FilteredInputModule::Clickability FilteredInputModule::IsClickable(const SceneObject* object, bool pressed,
                                                                   bool released) const {
  if ((!pressed && !released) || !object) return {};
  if (!clickableObject) return {true, true};
  if (object->Name() == *clickableObject) return {true, true};
  if (clickableWithoutCallbackObjects) {
    const auto& names = *clickableWithoutCallbackObjects;
    // Let through but not as the target, so a click on it does not call onTouchHandled.
    if (std::find(names.begin(), names.end(), object->Name()) != names.end()) return {true, false};
  }
  return {};
}

FilteredInputModule::LetThrough& FilteredInputModule::EntryFor(int pointerId) {
  for (LetThrough& entry : _letThrough)
    if (entry.pointerId == pointerId) return entry;
  // Adds an entry on a pointer's first use. The reference points into _letThrough, so use it
  // before asking for another pointer's entry.
  _letThrough.push_back({pointerId, {}});
  return _letThrough.back();
}

FilteredInputModule::GateResult FilteredInputModule::GatePointer(SceneObject& receiver, Gate gate,
                                                                 const PointerEventData& data) {
  Clickability c;
  switch (gate) {
    case Gate::Press:
      c = IsClickable(&receiver, true, false);
      // A refused press clears the record, so a later release cannot rely on an older press of the
      // same pointer.
      EntryFor(data.pointerId).pressed.Reset(c.clickable ? &receiver : nullptr);
      break;
    case Gate::Drag:
      c = IsClickable(&receiver, true, false);
      break;
    case Gate::Release: {
      LetThrough& entry = EntryFor(data.pointerId);
      if (entry.pressed.Get() == &receiver) {
        // Its press went through: the release does too, a click only if allowed now.
        entry.pressed.Reset();
        const Clickability now = IsClickable(&receiver, false, true);
        return {true, now.isTarget, now.clickable};
      }
      // This receiver's press was not recorded, so the release has to pass the current filter by
      // itself.
      c = IsClickable(&receiver, false, true);
      break;
    }
    case Gate::Click:
      c = IsClickable(&receiver, false, true);
      break;
    case Gate::Drop: {
      // Gated by what the pointer pressed; a drag that went to an enclosing handler has
      // ended that press, and its drag target stands for it (it was let through).
      const SceneObject* pressed = data.pointerPress.Get();
      c = IsClickable(pressed ? pressed : data.pointerDrag.Get(), false, true);
      break;
    }
  }
  return {c.clickable, c.isTarget};
}

// A click that was delivered to an object other than the target calls neither callback; one that
// was not delivered calls onTouchUnhandled.
void FilteredInputModule::OnClickResolved(SceneObject&, bool delivered, bool isTarget, const PointerEventData&) {
  // Copies: a callback may set the next filter and its callbacks.
  if (delivered) {
    if (isTarget && onTouchHandled) {
      auto handled = onTouchHandled;
      handled();
    }
  } else if (onTouchUnhandled) {
    auto unhandled = onTouchUnhandled;
    unhandled();
  }
}

}  // namespace framework
