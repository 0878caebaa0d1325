/*
 * Keeps an element over a slot that a layout group lays out, by copying the slot's position and
 * never entering the group itself. TargetLayout creates the placeholder, forces a layout pass and
 * hands the resulting position to MoveTo. From then on OnFrame polls the placeholder and calls
 * MoveTo again when the group has shifted it. The placeholder is switched on and off with the
 * element, so the other slots close up while the element is hidden.
 */
#include "game/gameplay/hud/LayoutFollower.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

using platform::Vec3;
namespace ui = platform::ui;

void LayoutFollower::Describe(platform::serial::Fields<LayoutFollower>& f) {
  f("_targetLayout", &LayoutFollower::_targetLayout);
  f("_moveDuration", &LayoutFollower::_moveDuration);
  f("_ease", &LayoutFollower::_ease);
}

void LayoutFollower::OnCreated() { FindRect(); }

// Called from both OnCreated and TargetLayout, so a target set before creation still finds the
// rect. Without a RectTransform, _rect stays empty and no placeholder is made.
void LayoutFollower::FindRect() {
  if (_rect) return;
  _rect.Reset(dynamic_cast<ui::RectTransform*>(&GetTransform()));
  _canvas.Reset(GetComponentInParent<ui::Canvas>(true));
}

void LayoutFollower::TargetLayout(ui::LayoutGroup* layout) {
  if (layout == _targetLayout.Get()) return;
  FindRect();
  DestroyPlaceholder();
  _targetLayout.Reset(layout);
  if (!layout || !_rect) return;
  auto* groupRect = dynamic_cast<ui::RectTransform*>(&layout->GetTransform());
  if (!groupRect) return;

  platform::SceneObject& slot = Owner().GetEngine().CreateObject(Owner().Name() + "_placeholder", groupRect);
  auto& slotRect = slot.AddComponent<ui::RectTransform>();
  slotRect.SetPivot(_rect->Pivot());
  slotRect.SetSizeDelta({_rect->rect().width, _rect->rect().height});
  auto& element = slot.AddComponent<ui::LayoutElement>();
  element.SetPreferredWidth(_rect->rect().width);
  element.SetPreferredHeight(_rect->rect().height);
  _placeholder.Reset(&slotRect);

  // The new slot has no laid-out position until the group is rebuilt, and MoveTo reads that
  // position on the next line.
  ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*groupRect);
  MoveTo(slotRect.Position(), !_initialized);
  // A hidden element keeps no slot open until it shows.
  if (!Owner().ActiveInHierarchy()) slot.SetActive(false);
}

void LayoutFollower::MoveTo(const Vec3& worldPosition, bool instant) {
  // Stores the slot's own position, not the projected one: OnFrame compares it with the slot, and
  // a projected value could differ for good and restart the tween each frame.
  _lastTarget = worldPosition;
  _initialized = true;
  Vec3 target = worldPosition;
  // Through the screen onto the parent's plane, so the element shows where its slot is
  // shown even when the two sit on canvases seen differently.
  if (auto* parent = _rect ? _rect->ParentRectTransform() : nullptr) {
    const platform::Camera* camera = _canvas ? _canvas->EventCamera() : nullptr;
    const platform::Vec2 screen = ui::RectTransformUtility::WorldToScreenPoint(camera, worldPosition);
    Vec3 onPlane;
    if (ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*parent, screen, camera, onPlane)) target = onPlane;
  }
  if (instant) {
    _tween.Kill();
    GetTransform().SetPosition(target);
    return;
  }
  // The old tween must go first, or two would pull the element to different places.
  _tween.Kill();
  _tween = platform::tween::Move(GetTransform(), target, _moveDuration).SetEase(_ease);
}

void LayoutFollower::OnFrame() {
  ui::RectTransform* slot = _placeholder.Get();
  if (!slot) return;
  const Vec3 p = slot->Position();
  // A slot that jumps 40 units starts one glide; the next frame measures 0 and lets it run.
  if (glm::distance(p, _lastTarget) > 0.001f) MoveTo(p, false);
}

void LayoutFollower::OnEnabled() {
  if (ui::RectTransform* slot = _placeholder.Get()) slot->Owner().SetActive(true);
}

void LayoutFollower::OnDisabled() {
  if (ui::RectTransform* slot = _placeholder.Get()) slot->Owner().SetActive(false);
}

// The placeholder is a child of the group, so it would outlive this element if not destroyed here.
void LayoutFollower::OnDestroyed() {
  _tween.Kill();
  DestroyPlaceholder();
}

void LayoutFollower::DestroyPlaceholder() {
  // Out of its group at once; the object itself goes at the end of the frame.
  if (ui::RectTransform* slot = _placeholder.Get()) {
    slot->Owner().SetActive(false);
    platform::Destroy(slot->Owner());
  }
  _placeholder.Reset();
}

}  // namespace game
