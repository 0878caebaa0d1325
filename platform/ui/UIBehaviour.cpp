/*
 * Finds an object's rect transform by a dynamic cast and adds one on creation if it is needed and
 * absent.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* UIBehaviour::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void UIBehaviour::OnCreated() {
  if (NeedsRectTransform() && !GetRectTransform()) Owner().AddComponent<RectTransform>();
}

}  // namespace platform::ui
