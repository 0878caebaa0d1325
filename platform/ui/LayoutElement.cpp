/*
 * Queues a layout rebuild from the element's rect after a change to its settings.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void LayoutElement::SetDirty() {
  // Asks for creation, not for being active, since OnDisabled comes through here too.
  if (!IsCreated()) return;
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace platform::ui
