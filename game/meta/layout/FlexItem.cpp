/*
 * Holds one child's layout overrides and asks the enclosing FlexLayoutGroup for a rebuild when the
 * child is enabled, disabled, moved to another parent or resized. It computes no layout itself:
 * the group reads the fields in its own pass.
 */
#include "game/meta/layout/FlexItem.h"

#include "game/meta/layout/FlexLayoutGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace game {

void FlexItem::Describe(platform::serial::Fields<FlexItem>& f) {
  using platform::serial::EnumAsName;
  f("order", &FlexItem::order)("flexBasisMode", &FlexItem::flexBasisMode, EnumAsName)(
      "flexBasis", &FlexItem::flexBasis)("flexGrow", &FlexItem::flexGrow)("flexShrink", &FlexItem::flexShrink)(
      "alignSelf", &FlexItem::alignSelf, EnumAsName)("minMain", &FlexItem::minMain)("maxMain", &FlexItem::maxMain)(
      "minCross", &FlexItem::minCross)("maxCross", &FlexItem::maxCross);
}

void FlexItem::MarkGroup() {
  // Does nothing when no group is found or the group has no rect. Plain writes to the public
  // fields do not come through here.
  if (FlexLayoutGroup* group = Owner().GetComponentInParent<FlexLayoutGroup>())
    if (platform::ui::RectTransform* rt = group->GetRectTransform()) platform::ui::LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void FlexItem::OnEnabled() { MarkGroup(); }
// The group ignores a disabled item's settings, so the lines have to be worked out again without
// them.
void FlexItem::OnDisabled() { MarkGroup(); }
void FlexItem::OnTransformParentChanged() { MarkGroup(); }
void FlexItem::OnRectTransformDimensionsChange() {
  // Sizes the group gives in its own rebuild need no second one.
  const platform::ui::CanvasSystem* system = platform::ui::CanvasSystem::Find(Owner().GetEngine());
  // Without a canvas system no rebuild can be running, so the change is treated as an outside one.
  if (!system || !system->IsRebuildingLayout()) MarkGroup();
}

}  // namespace game
