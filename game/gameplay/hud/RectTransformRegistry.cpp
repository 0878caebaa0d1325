/*
 * Finds the scene's flight targets by id and keeps the registry reachable through one shared
 * instance, claimed on creation and released on destruction. The Describe methods name the fields
 * for serialization.
 */
#include "game/gameplay/hud/RectTransformRegistry.h"

#include "platform/engine/Instance.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/RectTransform.h"

namespace game {

void RectTransformEntry::Describe(platform::serial::Fields<RectTransformEntry>& f) {
  f("Id", &RectTransformEntry::Id);
  f("Rect", &RectTransformEntry::Rect);
}

void RectTransformRegistry::Describe(platform::serial::Fields<RectTransformRegistry>& f) {
  f("_rects", &RectTransformRegistry::_rects);
}

RectTransformRegistry* RectTransformRegistry::Instance() { return platform::Instance<RectTransformRegistry>::Get(); }

void RectTransformRegistry::OnCreated() { platform::Instance<RectTransformRegistry>::Claim(*this); }

void RectTransformRegistry::OnDestroyed() { platform::Instance<RectTransformRegistry>::Release(*this); }

platform::ui::RectTransform* RectTransformRegistry::GetRectTransform(std::string_view id) const {
  // The scan ends at the first matching id even if its Rect is empty, so a later entry isn't a
  // fallback.
  for (const RectTransformEntry& entry : _rects)
    if (entry.Id == id) return entry.Rect.Get();
  return nullptr;
}

}  // namespace game
