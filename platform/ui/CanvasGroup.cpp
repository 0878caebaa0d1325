/*
 * Folds the enabled groups from an object upward into one effective alpha and pair of switches,
 * walking the parents on each call with nothing cached.
 */
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

CanvasGroup::Effective CanvasGroup::Of(const SceneObject& object) {
  Effective e;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto& c : o->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->IsActiveAndEnabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      // Only ends the climb: other groups on this same object still count.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return e;
}

bool CanvasGroup::IsRaycastLocationValid(const Vec2&, const Camera*) const { return blocksRaycasts; }

}  // namespace platform::ui
