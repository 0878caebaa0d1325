/*
 * Shows short icon-and-text popups at the screen position of world points and recycles them
 * through a pool. ShowPopup takes an idle item or makes one, switches it on, converts the world
 * point to the container's space and calls Play; from there the item animates itself each frame.
 * When its time is up it hands itself to ReturnToPool, which resets it, switches it off and stores
 * it. Template and container must both be set for anything to show.
 */
#include "game/gameplay/services/WorldSpaceUiPopupService.h"

#include <algorithm>

#include "game/gameplay/services/CanvasPoints.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/serial/MathConverters.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

// [SECTION] WorldSpaceUiPopupItem

void WorldSpaceUiPopupItem::Describe(platform::serial::Fields<WorldSpaceUiPopupItem>& f) {
  f("_rectTransform", &WorldSpaceUiPopupItem::_rectTransform);
  f("_canvasGroup", &WorldSpaceUiPopupItem::_canvasGroup);
  f("_icon", &WorldSpaceUiPopupItem::_icon);
  f("_label", &WorldSpaceUiPopupItem::_label);
  f("_animationDuration", &WorldSpaceUiPopupItem::_animationDuration);
  f("_movementOffset", &WorldSpaceUiPopupItem::_movementOffset);
  f("_alphaCurve", &WorldSpaceUiPopupItem::_alphaCurve);
  f("_scaleCurve", &WorldSpaceUiPopupItem::_scaleCurve);
}

void WorldSpaceUiPopupItem::OnCreated() { EnsureReferences(); }

// Fills only the references that are still empty, so those already assigned are kept. A missing
// canvas group is added, since the fade needs one; the icon and label may stay empty, and their
// users check for that.
void WorldSpaceUiPopupItem::EnsureReferences() {
  if (!_rectTransform) _rectTransform.Reset(Owner().GetComponent<platform::ui::RectTransform>());
  if (!_canvasGroup) {
    auto* group = Owner().GetComponent<platform::ui::CanvasGroup>();
    if (!group) group = &Owner().AddComponent<platform::ui::CanvasGroup>();
    _canvasGroup.Reset(group);
  }
  if (!_icon) _icon.Reset(Owner().GetComponentInChildren<platform::ui::Image>(true));
  if (!_label) _label.Reset(Owner().GetComponentInChildren<platform::ui::Text>(true));
}

void WorldSpaceUiPopupItem::Play(const Vec2& start, const std::string& icon, const std::string& message,
                                 WorldSpaceUiPopupService* owner) {
  EnsureReferences();
  _onComplete = owner;
  _startPosition = start;
  if (platform::ui::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPosition(start);
  // Read after the anchored position is set, because Apply adds the rise to this base. Read
  // earlier, it would hold the spot where the item's last run left it.
  _baseLocalPos = GetTransform().LocalPosition();
  GetTransform().SetLocalScale(Vec3(1));
  if (platform::ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
  if (platform::ui::Image* image = _icon.Get()) {
    if (image->sprite != icon) image->sprite = icon;
    // Without an icon the image is disabled, so a text-only popup draws no empty picture.
    image->SetEnabled(!icon.empty());
  }
  if (platform::ui::Text* label = _label.Get(); label && label->GetText() != message) label->SetText(message);
  // A popup asked again while it plays starts over.
  _elapsed = 0;
  _playing = true;
  // Puts the curves' starting values in place at once; otherwise the alpha of 0 and scale of 1 set
  // above would last until the next OnFrame.
  Apply(0);
}

// t is the share of the duration that has passed. Without curves the alpha falls evenly from 1 to
// 0 and the scale stays 1. The rise is linear: with an offset of (0, 120), t = 0.25 lifts the
// popup 30 units above its base.
void WorldSpaceUiPopupItem::Apply(float t) {
  if (platform::ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = _alphaCurve.Empty() ? 1 - t : _alphaCurve.Evaluate(t);
  GetTransform().SetLocalScale(Vec3(_scaleCurve.Empty() ? 1 : _scaleCurve.Evaluate(t)));
  const Vec2 rise = _movementOffset * t;
  GetTransform().SetLocalPosition(Vec3(_baseLocalPos.x + rise.x, _baseLocalPos.y + rise.y, _baseLocalPos.z));
}

void WorldSpaceUiPopupItem::OnFrame() {
  if (!_playing) return;
  // Each frame shows the value for the time before it, so the first frame is at t = 0.
  _elapsed += platform::Time::DeltaTime();
  // A duration of 0 or less fails this test on the first frame, so such a popup ends immediately
  // and nothing is divided by zero.
  if (_elapsed < _animationDuration) {
    Apply(_animationDuration > 0 ? _elapsed / _animationDuration : 1);
    return;
  }
  _playing = false;
  if (platform::ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
  // Copied and cleared before the call, so the owner is told once per run. An item played without
  // an owner resets itself and joins no pool.
  WorldSpaceUiPopupService* owner = _onComplete;
  _onComplete = nullptr;
  if (owner) owner->ReturnToPool(*this);
  else ResetState();
}

void WorldSpaceUiPopupItem::ResetState() {
  _playing = false;
  _onComplete = nullptr;
  if (platform::ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = 0;
  GetTransform().SetLocalScale(Vec3(1));
  if (platform::ui::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPosition(Vec2(0));
  Owner().SetActive(false);
}

// [SECTION] WorldSpaceUiPopupService

void WorldSpaceUiPopupService::Describe(platform::serial::Fields<WorldSpaceUiPopupService>& f) {
  f("_container", &WorldSpaceUiPopupService::_container);
  f("_popupTemplate", &WorldSpaceUiPopupService::_popupTemplate);
  f("_initialPoolSize", &WorldSpaceUiPopupService::_initialPoolSize, platform::serial::Range(0, 256));
}

WorldSpaceUiPopupService* WorldSpaceUiPopupService::Instance() { return platform::Instance<WorldSpaceUiPopupService>::Get(); }

void WorldSpaceUiPopupService::OnCreated() {
  // An instance that fails to claim the slot stops here, with an empty pool and no cameras looked
  // up.
  if (!platform::Instance<WorldSpaceUiPopupService>::Claim(*this)) return;
  if (_container) {
    _canvas.Reset(canvas_points::CanvasAbove(*_container));
    _uiCamera.Reset(canvas_points::CanvasCamera(*_container));
  }
  // Leaves room for 8 popups beyond the initial ones, so a pool of 4 can hold 12 before the vector
  // has to grow.
  _pool.reserve(static_cast<size_t>(std::max(_initialPoolSize, 0)) + 8);
  if (!_popupTemplate || !_container) return;
  for (int i = 0; i < _initialPoolSize; ++i)
    if (WorldSpaceUiPopupItem* popup = MakePopup()) ReturnToPool(*popup);
}

void WorldSpaceUiPopupService::OnDestroyed() { platform::Instance<WorldSpaceUiPopupService>::Release(*this); }

// Callers must have checked the template and container, which are used here unchecked. An instance
// lacking the popup component is destroyed again and null returned. A good one comes back switched
// off, so it has to be activated before it can play.
WorldSpaceUiPopupItem* WorldSpaceUiPopupService::MakePopup() {
  platform::SceneObject* o = platform::Instantiate(*_popupTemplate, _container.Get());
  WorldSpaceUiPopupItem* popup = o ? o->GetComponent<WorldSpaceUiPopupItem>() : nullptr;
  if (!popup) {
    platform::Log::Error("WorldSpaceUiPopupService: template '" + _popupTemplate.path + "' has no WorldSpaceUiPopupItem");
    if (o) Owner().GetEngine().Destroy(*o);
    return nullptr;
  }
  // Anchored at the container's pivot, so an anchored position is a point of its local space.
  if (auto* rect = popup->_rectTransform.Get()) rect->SetAnchors(_container->Pivot(), _container->Pivot());
  popup->ResetState();
  return popup;
}

// Resetting comes first, so whatever waits in the pool is stopped and switched off. An item moved
// under another parent is brought back to the container.
void WorldSpaceUiPopupService::ReturnToPool(WorldSpaceUiPopupItem& popup) {
  popup.ResetState();
  if (_container && popup.GetTransform().Parent() != _container.Get()) popup.GetTransform().SetParent(_container.Get(), false);
  _pool.emplace_back(&popup);
}

void WorldSpaceUiPopupService::ShowPopup(const Vec3& worldPosition, const std::string& icon, const std::string& message) {
  if (!_popupTemplate) {
    platform::Log::Warning("WorldSpaceUiPopupService needs a popup template to show popups");
    return;
  }
  if (!_container) {
    platform::Log::Warning("WorldSpaceUiPopupService needs a container to show popups");
    return;
  }
  WorldSpaceUiPopupItem* popup = nullptr;
  // Takes the most recently returned popup first. References that no longer lead to a popup are
  // dropped on the way, and a new one is made only when the pool runs out.
  while (!popup && !_pool.empty()) {
    popup = _pool.back().Get();
    _pool.pop_back();
  }
  if (!popup) popup = MakePopup();
  if (!popup) return;
  popup->Owner().SetActive(true);
  popup->GetTransform().SetAsLastSibling();
  // The camera is remembered between calls; the main camera is looked up again only when the
  // remembered one is gone or disabled.
  platform::Camera* world = _worldCamera.Get();
  if (!world || !world->IsActiveAndEnabled()) {
    world = platform::Camera::Main();
    _worldCamera.Reset(world);
  }
  Vec2 start(0);
  canvas_points::WorldToLocal(world, worldPosition, *_container, _uiCamera.Get(), start);
  popup->Play(start, icon, message, this);
}

}  // namespace game
