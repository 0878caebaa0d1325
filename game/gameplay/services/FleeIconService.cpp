/*
 * Keeps an animated icon over each world target that is given one. ShowIcon takes an icon from the
 * pool or builds one, binds it and lists it as active; OnLateFrame then moves the listed icons to
 * their targets' places on the container, while each icon runs its own appear, pulse and disappear
 * phases in OnFrame. The service takes an icon off the active list before hiding it, so it fades
 * where it was last placed. When the fade ends, the action given to Bind puts it back in the pool.
 */
#include "game/gameplay/services/FleeIconService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "game/gameplay/services/CanvasPoints.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace tween = platform::tween;
using platform::Vec2;
using platform::Vec3;

namespace {
// std::tolower is undefined for negative values, hence the cast to unsigned char. The result goes
// into a buffer of the caller's, so _lowerId can be reused from one lookup to the next.
void ToLower(std::string_view in, std::string& out) {
  out.assign(in);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Eases from 0 to 1 with flat ends: 0.25 gives about 0.15, 0.5 gives 0.5 and 1 gives 1.
float SineInOut(float t) { return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2; }
}  // namespace

// [SECTION] FleeIcon

void FleeIcon::Describe(platform::serial::Fields<FleeIcon>& f) {
  f("_rectTransform", &FleeIcon::_rectTransform);
  f("_canvasGroup", &FleeIcon::_canvasGroup);
  f("_iconImage", &FleeIcon::_iconImage);
  f("_appearDuration", &FleeIcon::_appearDuration);
  f("_appearEase", &FleeIcon::_appearEase);
  f("_idleScale", &FleeIcon::_idleScale);
  f("_idleDuration", &FleeIcon::_idleDuration);
  f("_disappearDuration", &FleeIcon::_disappearDuration);
  f("_disappearEase", &FleeIcon::_disappearEase);
  f("_worldOffset", &FleeIcon::_worldOffset);
}

void FleeIcon::OnCreated() { EnsureReferences(); }

// Fills only references that are still empty, so those already set are kept. Bind calls it as
// well, so binding does not depend on OnCreated having run.
void FleeIcon::EnsureReferences() {
  if (!_rectTransform) _rectTransform.Reset(Owner().GetComponent<platform::ui::RectTransform>());
  if (!_canvasGroup) {
    auto* group = Owner().GetComponent<platform::ui::CanvasGroup>();
    if (!group) group = &Owner().AddComponent<platform::ui::CanvasGroup>();
    _canvasGroup.Reset(group);
  }
  if (!_iconImage) _iconImage.Reset(Owner().GetComponentInChildren<platform::ui::Image>(true));
}

void FleeIcon::SetAlpha(float alpha) {
  if (platform::ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = alpha;
}

void FleeIcon::SetScale(float scale) { GetTransform().SetLocalScale(Vec3(scale)); }

void FleeIcon::SetSprite(const std::string& sprite) {
  platform::ui::Image* image = _iconImage.Get();
  if (!image) return;
  if (image->sprite != sprite) image->sprite = sprite;
  // An empty sprite name switches the image off, and a later non-empty one switches it on again.
  image->SetEnabled(!sprite.empty());
}

void FleeIcon::SetAnchoredPosition(const Vec2& position) {
  if (platform::ui::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPosition(position);
}

// The offset passed in replaces the icon's own _worldOffset, and an earlier onHidden is
// overwritten without being run. Alpha and scale start at 0 to match the first moment of the
// appear phase.
void FleeIcon::Bind(platform::Transform* target, const std::string& sprite, const Vec3& worldOffset, HiddenAction onHidden) {
  EnsureReferences();
  _worldOffset = worldOffset;
  _target.Reset(target);
  _onHidden = std::move(onHidden);
  SetSprite(sprite);
  SetAlpha(0);
  SetScale(0);
  SetAnchoredPosition(Vec2(0));
  Owner().SetActive(true);
  _phase = Phase::Appearing;
  _elapsed = 0;
}

void FleeIcon::Hide(bool immediate) {
  // A duration of 0 has to finish here, because the Hiding phase in OnFrame divides by it.
  if (immediate || _disappearDuration <= 0) {
    SetAlpha(0);
    Finish();
    return;
  }
  if (_phase == Phase::Hiding || _phase == Phase::Off) return;
  // The fade starts from the present alpha and scale, so an icon hidden halfway through appearing
  // does not jump: from alpha 0.4 it passes 0.2 at half time and ends at 0.
  _hideFromAlpha = _canvasGroup ? _canvasGroup->alpha : 1;
  _hideFromScale = GetTransform().LocalScale().x;
  _phase = Phase::Hiding;
  _elapsed = 0;
}

void FleeIcon::Finish() {
  _phase = Phase::Off;
  Owner().SetActive(false);
  Release();
}

void FleeIcon::Release() {
  _target.Reset();
  // The action is moved out and cleared before it runs. For the service's icons it leads through
  // ReturnToPool to ResetState, which clears _onHidden and would otherwise destroy the function
  // while it is executing. A second Release then finds nothing to run.
  HiddenAction action = std::move(_onHidden);
  _onHidden = nullptr;
  if (action) action(*this);
}

// Unlike Release, this drops the action without running it, so ReturnToPool can call it without
// being called back.
void FleeIcon::ResetState() {
  _phase = Phase::Off;
  _target.Reset();
  _onHidden = nullptr;
  SetAlpha(0);
  SetScale(1);
  SetAnchoredPosition(Vec2(0));
  Owner().SetActive(false);
}

void FleeIcon::OnFrame() {
  if (_phase == Phase::Off) return;
  _elapsed += platform::Time::DeltaTime();
  switch (_phase) {
    case Phase::Appearing: {
      // With the default 0.25 seconds, 0.1 elapsed gives t = 0.4. A duration of 0 or less
      // completes on the first frame.
      const float t = _appearDuration > 0 ? std::min(_elapsed / _appearDuration, 1.0f) : 1;
      SetAlpha(t);
      // OutBack, the default, goes past 1 and settles back, so the icon pops a little; alpha takes
      // the plain t and stays within 0 to 1.
      SetScale(tween::Evaluate(_appearEase, t, tween::DefaultOvershoot(_appearEase)));
      if (t >= 1) {
        _phase = Phase::Idle;
        _elapsed = 0;
      }
      break;
    }
    case Phase::Idle: {
      // Out to the idle scale over half the pulse and back, endlessly.
      if (_idleDuration <= 0) break;
      const float half = _idleDuration / 2;
      // Wrapping keeps the timer below one pulse, however long the icon idles. With the defaults,
      // 0.225 seconds gives leg 0.5 and scale 1.04; 0.45 gives the full 1.08; 0.675 is back at leg
      // 0.5.
      _elapsed = std::fmod(_elapsed, _idleDuration);
      const float leg = _elapsed < half ? _elapsed / half : 2 - _elapsed / half;
      SetScale(1 + (_idleScale - 1) * SineInOut(leg));
      break;
    }
    case Phase::Hiding: {
      const float t = std::min(_elapsed / _disappearDuration, 1.0f);
      // InBack, the default, first dips below 0, so k rises above 1 and the icon swells slightly
      // before it shrinks to nothing.
      const float k = 1 - tween::Evaluate(_disappearEase, t, tween::DefaultOvershoot(_disappearEase));
      SetAlpha(_hideFromAlpha * (1 - t));
      SetScale(_hideFromScale * k);
      if (t >= 1) Finish();
      break;
    }
    case Phase::Off: break;
  }
}

// [SECTION] FleeIconService

void NamedIcon::Describe(platform::serial::Fields<NamedIcon>& f) {
  f("Id", &NamedIcon::Id);
  f("Icon", &NamedIcon::Icon);
}

void FleeIconService::Describe(platform::serial::Fields<FleeIconService>& f) {
  f("_container", &FleeIconService::_container);
  f("_iconTemplate", &FleeIconService::_iconTemplate);
  f("_defaultIconSprite", &FleeIconService::_defaultIconSprite);
  f("_namedIcons", &FleeIconService::_namedIcons);
  f("_initialPoolSize", &FleeIconService::_initialPoolSize, platform::serial::Range(0, 256));
  f("_worldOffset", &FleeIconService::_worldOffset);
  f("_worldCameraOverride", &FleeIconService::_worldCameraOverride);
}

FleeIconService* FleeIconService::Instance() { return platform::Instance<FleeIconService>::Get(); }

void FleeIconService::OnCreated() {
  // A component that fails to claim the instance stays without lookup, cameras and pooled icons.
  if (!platform::Instance<FleeIconService>::Claim(*this)) return;
  RefreshCameras();
  BuildLookup();
  // The max keeps a negative size from turning into a huge size_t.
  _pool.reserve(static_cast<size_t>(std::max(_initialPoolSize, 0)) + 8);
  _activeIcons.reserve(static_cast<size_t>(std::max(_initialPoolSize, 0)) + 8);
  _lowerId.reserve(32);
  if (!_iconTemplate) return;
  for (int i = 0; i < _initialPoolSize; ++i)
    if (FleeIcon* icon = MakeIcon()) ReturnToPool(*icon);
}

void FleeIconService::OnDestroyed() { platform::Instance<FleeIconService>::Release(*this); }

void FleeIconService::BuildLookup() {
  _iconLookup.clear();
  for (const NamedIcon& named : _namedIcons) {
    if (named.Id.empty() || named.Icon.empty()) continue;
    std::string key;
    ToLower(named.Id, key);
    // emplace leaves an existing key alone, so the first entry wins, also when two ids differ only
    // in case. The key may be moved from by now, so the warning uses named.Id.
    if (!_iconLookup.emplace(std::move(key), named.Icon).second)
      platform::Log::Warning("Duplicate flee icon id '" + named.Id + "' detected. Only the first entry will be used.");
  }
  _iconLookupInitialized = true;
}

void FleeIconService::RefreshCameras() {
  if (!_canvas && _container) _canvas.Reset(canvas_points::CanvasAbove(*_container));
  _uiCamera.Reset(_container ? canvas_points::CanvasCamera(*_container) : nullptr);
  // The override wins whenever it is set. Otherwise the current camera is kept while it is active
  // and enabled, and the main camera is looked up only when it is not.
  if (platform::Camera* o = _worldCameraOverride.Get()) {
    _worldCamera.Reset(o);
  } else {
    platform::Camera* current = _worldCamera.Get();
    if (!current || !current->IsActiveAndEnabled()) _worldCamera.Reset(platform::Camera::Main());
  }
}

FleeIcon* FleeIconService::MakeIcon() {
  if (!_iconTemplate) return nullptr;
  platform::SceneObject* o = platform::Instantiate(*_iconTemplate, _container.Get());
  FleeIcon* icon = o ? o->GetComponent<FleeIcon>() : nullptr;
  if (!icon) {
    platform::Log::Error("FleeIconService: template '" + _iconTemplate.path + "' has no FleeIcon");
    // The object was already created under the container, so it has to be destroyed or it would
    // stay there without an owner.
    if (o) Owner().GetEngine().Destroy(*o);
    return nullptr;
  }
  icon->ResetState();
  return icon;
}

FleeIcon* FleeIconService::TakeIcon() {
  while (!_pool.empty()) {
    FleeIcon* icon = _pool.back().Get();
    _pool.pop_back();
    if (icon) return icon;  // one destroyed from outside is dropped
  }
  return MakeIcon();
}

void FleeIconService::ReturnToPool(FleeIcon& icon) {
  icon.ResetState();
  if (_container && icon.GetTransform().Parent() != _container.Get()) icon.GetTransform().SetParent(_container.Get(), false);
  _pool.emplace_back(&icon);
}

// Searches only the active list, so an icon that is fading out is not found and a new ShowIcon for
// its target takes another one.
FleeIcon* FleeIconService::IconOf(const platform::Transform* target) const {
  if (!target) return nullptr;
  for (const platform::Ref<FleeIcon>& ref : _activeIcons)
    if (FleeIcon* icon = ref.Get(); icon && icon->Target() == target) return icon;
  return nullptr;
}

void FleeIconService::ShowIcon(platform::Transform* target, std::string_view iconId) {
  if (!target) return;
  if (!_iconTemplate) {
    platform::Log::Warning("FleeIconService needs an icon template to show icons");
    return;
  }
  if (!_iconLookupInitialized) BuildLookup();
  const std::string* sprite = &_defaultIconSprite;
  if (!iconId.empty()) {
    ToLower(iconId, _lowerId);
    if (auto it = _iconLookup.find(_lowerId); it != _iconLookup.end()) sprite = &it->second;
    else
      platform::Log::Warning("Flee icon id '" + std::string(iconId) + "' is not registered. Falling back to default sprite.");
  }
  // A target that already has an icon only gets the new sprite; the running animation is not
  // restarted.
  if (FleeIcon* icon = IconOf(target)) {
    icon->SetSprite(*sprite);
    return;
  }
  FleeIcon* icon = TakeIcon();
  if (!icon) return;
  icon->ResetState();
  if (_container && icon->GetTransform().Parent() != _container.Get()) icon->GetTransform().SetParent(_container.Get(), false);
  icon->Bind(target, *sprite, _worldOffset, [this](FleeIcon& done) { ReturnToPool(done); });
  _activeIcons.emplace_back(icon);
  RefreshCameras();
  // Bind left the icon at (0, 0), so it is placed now instead of waiting for the next OnLateFrame.
  Place(*icon);
}

void FleeIconService::HideIcon(platform::Transform* target) {
  if (!target) return;
  for (size_t i = 0; i < _activeIcons.size(); ++i) {
    FleeIcon* icon = _activeIcons[i].Get();
    if (!icon || icon->Target() != target) continue;
    // Erased before Hide, because with a disappear duration of 0 Hide puts the icon in the pool at
    // once, and it must not be in both lists.
    _activeIcons.erase(_activeIcons.begin() + static_cast<std::ptrdiff_t>(i));
    icon->Hide(false);
    return;
  }
}

void FleeIconService::Place(FleeIcon& icon) {
  const platform::Transform* target = icon.Target();
  const platform::ui::RectTransform* container = _container.Get();
  if (!target || !container) return;
  Vec2 local;
  // When the conversion misses, the icon keeps its last position.
  if (canvas_points::WorldToLocal(_worldCamera.Get(), target->Position() + icon.WorldOffset(), *container, _uiCamera.Get(),
                                  local))
    icon.SetAnchoredPosition(local);
}

void FleeIconService::OnLateFrame() {
  if (_activeIcons.empty()) return;
  RefreshCameras();
  // Runs backwards so that erasing entry i shifts only entries already visited.
  for (size_t i = _activeIcons.size(); i-- > 0;) {
    FleeIcon* icon = _activeIcons[i].Get();
    if (!icon) {
      _activeIcons.erase(_activeIcons.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The target is gone, so the icon fades out at its last position.
    if (!icon->Target()) {
      _activeIcons.erase(_activeIcons.begin() + static_cast<std::ptrdiff_t>(i));
      icon->Hide(false);
      continue;
    }
    Place(*icon);
  }
}

}  // namespace game
