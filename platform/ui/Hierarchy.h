#pragma once
// Hierarchy helpers of the UI layer: draw order of two objects and lookups of enabled
// components upwards.
#include "platform/engine/SceneObject.h"

namespace platform::ui {

// Order in which the UI draws two objects: depth first in hierarchy order, a parent
// before its children, earlier siblings before later ones, scenes in load order.
// Negative when a is drawn before (below) b, positive when after (on top), 0 when same.
int CompareDrawOrder(const SceneObject& a, const SceneObject& b);

// The first active and enabled component of type T on the object or above it.
template <class T>
T* FindEnabledInParents(const SceneObject* from) {
  for (const SceneObject* o = from; o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& c : o->Components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsActiveAndEnabled()) return t;
  }
  return nullptr;
}

// The first active and enabled component of type T on the object itself.
template <class T>
T* FindEnabledOn(const SceneObject& o) {
  if (!o.ActiveInHierarchy()) return nullptr;
  for (auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace platform::ui
