#pragma once
// Sending a UI event to handlers on objects:
//  - Execute: every active and enabled component of the object that implements the
//    handler interface, in component order; true when there was one.
//  - ExecuteHierarchy: Execute on the object, then its parents, stopping at the first
//    that handled it; returns that object.
//  - GetEventHandler: the first object at or above that would handle it.
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

namespace platform::ui {

class ExecuteEvents {
 public:
  template <class H>
  using Callback = void (H::*)(PointerEventData&);

  template <class H>
  static bool CanHandleEvent(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    for (auto& c : object.Components())
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
  }

  template <class H>
  static bool Execute(SceneObject* target, PointerEventData& data, Callback<H> callback) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // Handlers are gathered first: one may add or remove components of the object.
    constexpr int MAX = 16;
    H* handlers[MAX];
    int n = 0;
    for (auto& c : target->Components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled() && n < MAX) handlers[n++] = h;
    Ref<SceneObject> alive(target);
    for (int i = 0; i < n && alive; ++i) (handlers[i]->*callback)(data);
    return n > 0;
  }

  template <class H>
  static SceneObject* GetEventHandler(SceneObject* root) {
    for (SceneObject* o = root; o; o = o->Parent())
      if (CanHandleEvent<H>(*o)) return o;
    return nullptr;
  }

  template <class H>
  static SceneObject* ExecuteHierarchy(SceneObject* root, PointerEventData& data, Callback<H> callback) {
    SceneObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, data, callback);
    return target;
  }
};

}  // namespace platform::ui
