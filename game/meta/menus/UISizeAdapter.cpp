/*
 * Fits a panel to narrow canvases in one pass. OnStart only starts a routine; the routine waits
 * for the end of the frame and then calls Adapt, which finds a reference rect, turns its width
 * into a scale and writes that to the panel.
 */
#include "game/meta/menus/UISizeAdapter.h"

#include <algorithm>

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::ui::RectTransform;

void UISizeAdapter::Describe(platform::serial::Fields<UISizeAdapter>& f) {
  f("_referenceCanvas", &UISizeAdapter::_referenceCanvas)("_rectToAdapt", &UISizeAdapter::_rectToAdapt)(
      "_adaptWidth", &UISizeAdapter::_adaptWidth)("_originalReferenceWidth", &UISizeAdapter::_originalReferenceWidth);
}

void IOSSafeAreaAdapter::Describe(platform::serial::Fields<IOSSafeAreaAdapter>& f) {
  f("_target", &IOSSafeAreaAdapter::_target);
}

float UISizeAdapter::ScaleFor(float canvasWidth) const {
  // A canvas 810 wide against 1080 gives 0.75; 1440 would give 1.33 and is capped at 1. The
  // reference width is the divisor and must stay above 0.
  return std::min(1.0f, canvasWidth / _originalReferenceWidth);
}

// A straight line: each 0.1 taken off the scale adds 210.875 units. At 0.75 it is -1581.5625 +
// 1875.75 = 294.1875.
float UISizeAdapter::AdaptedHeight(float scale) { return scale * -2108.75f + 1875.75f; }

void UISizeAdapter::OnStart() { StartRoutine(AdaptAtEndOfFrame()); }

platform::Routine UISizeAdapter::AdaptAtEndOfFrame() {
  co_await platform::WaitEndOfFrame();
  Adapt();
}

void UISizeAdapter::Adapt() {
  RectTransform* rect = _rectToAdapt.Get();
  if (!rect) return;
  RectTransform* reference = _referenceCanvas.Get();
  if (!reference) {
    if (auto* canvas = Owner().GetComponentInParent<platform::ui::Canvas>(true))
      reference = dynamic_cast<RectTransform*>(&canvas->Owner().GetTransform());
  }
  // Also reached when a canvas was found but its transform is not a RectTransform: the cast gives
  // null and the panel is left as it is.
  if (!reference) return;
  // A size delta equals the width only for a rect that is not stretched over its parent, so the
  // reference has to be such a rect.
  const float scale = ScaleFor(reference->SizeDelta().x);
  rect->SetLocalScale(platform::Vec3(scale));
  // Despite the flag's name the width delta is kept and only the height changes.
  if (_adaptWidth) rect->SetSizeDelta({rect->SizeDelta().x, AdaptedHeight(scale)});
}

void RegisterSizeAdapterComponents() {
  platform::ComponentRegistry::Register<UISizeAdapter>("UISizeAdapter");
  platform::ComponentRegistry::Register<IOSSafeAreaAdapter>("IOSSafeAreaAdapter");
}

}  // namespace game
