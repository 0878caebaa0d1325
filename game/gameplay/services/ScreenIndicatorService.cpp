/*
 * Pairs a list of world targets with a pool of indicators by index and moves them each late frame.
 * A target is projected through the world camera to screen pixels and from there into the
 * container's local space, either as it is or clamped to a padded area. The service's Activate
 * must supply the targets first; until then the late frame does nothing. Each indicator runs its
 * own grow and shrink animation in OnFrame and ignores repeated requests, which lets the service
 * ask for the wanted state on each frame.
 */
#include "game/gameplay/services/ScreenIndicatorService.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gameplay/services/CanvasPoints.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

namespace tween = platform::tween;
using platform::Vec2;
using platform::Vec3;

// [SECTION] ScreenIndicator

void ScreenIndicator::Describe(platform::serial::Fields<ScreenIndicator>& f) {
  f("_icon", &ScreenIndicator::_icon);
  f("_arrow", &ScreenIndicator::_arrow);
}

void ScreenIndicator::Activate() {
  // The service calls this on each frame for a live target; without the check the growth would
  // restart from zero each time. An indicator that is shrinking passes, and grows again.
  if (Owner().ActiveSelf() && !_deactivating) return;
  _deactivating = false;
  // Scaled to zero before the object is switched on, so it does not appear at its old size first.
  GetTransform().SetLocalScale(Vec3(0));
  _scaling = Scaling::Growing;
  _elapsed = 0;
  Owner().SetActive(true);
}

void ScreenIndicator::Deactivate(bool immediate) {
  // A cleared entry asks for this frame after frame, so a shrink in progress is left to run. An
  // immediate request still gets through and cuts it short.
  if (!Owner().ActiveSelf() || (_deactivating && !immediate)) return;
  if (immediate) {
    _deactivating = false;
    _scaling = Scaling::None;
    Owner().SetActive(false);
    return;
  }
  _deactivating = true;
  // The shrink curve is worked out from full size, so it starts there even when the growth was not
  // finished.
  GetTransform().SetLocalScale(Vec3(1));
  _scaling = Scaling::Shrinking;
  _elapsed = 0;
}

void ScreenIndicator::OnFrame() {
  if (_scaling == Scaling::None) return;
  _elapsed += platform::Time::DeltaTime();
  // Capped so that a long frame lands on the end of the curve: 0.4 s elapsed of 0.3 s gives 1, not
  // 1.33.
  const float t = std::min(_elapsed / ANIMATION_DURATION, 1.0f);
  if (_scaling == Scaling::Growing) {
    // OutBack swings past 1 and settles back on it, so the indicator pops slightly over its full
    // size.
    GetTransform().SetLocalScale(Vec3(tween::Evaluate(tween::Ease::OutBack, t, tween::DefaultOvershoot(tween::Ease::OutBack))));
    if (t >= 1) _scaling = Scaling::None;
    return;
  }
  // InBack first dips below 0, so one minus it swells a little above full size before it falls to
  // 0.
  GetTransform().SetLocalScale(Vec3(1 - tween::Evaluate(tween::Ease::InBack, t, tween::DefaultOvershoot(tween::Ease::InBack))));
  if (t >= 1) {
    // Clearing both states with the object off lets the next Activate start a full growth.
    _scaling = Scaling::None;
    _deactivating = false;
    Owner().SetActive(false);
  }
}

void ScreenIndicator::SetIcon(const std::string& sprite) {
  if (platform::ui::Image* image = _icon.Get(); image && image->sprite != sprite) image->sprite = sprite;
}

void ScreenIndicator::SetArrowSprite(const std::string& sprite) {
  if (platform::ui::Image* image = _arrow.Get(); image && image->sprite != sprite) image->sprite = sprite;
}

void ScreenIndicator::SetArrowRotation(float degrees) {
  if (platform::ui::Image* arrow = _arrow.Get()) arrow->GetTransform().SetLocalRotation(platform::math::Euler(0, 0, degrees));
}

float ScreenIndicator::ArrowRotation() const {
  const platform::ui::Image* arrow = _arrow.Get();
  if (!arrow) return 0;
  float z = platform::math::EulerAngles(arrow->GetTransform().LocalRotation()).z;
  // Folds the upper half of the circle to negative angles: 270 becomes -90, while 180 stays 180.
  if (z > 180) z -= 360;
  return z;
}

void ScreenIndicator::SetPosition(const Vec2& anchoredPosition) {
  // Without a RectTransform the call has no effect, and Position answers zero.
  if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&GetTransform())) rect->SetAnchoredPosition(anchoredPosition);
}

Vec2 ScreenIndicator::Position() const {
  const auto* rect = dynamic_cast<const platform::ui::RectTransform*>(&GetTransform());
  return rect ? rect->AnchoredPosition() : Vec2(0);
}

// The arrow moves down in its parent's space whichever way it is turned: an offset of 20 puts it
// at (0, -20).
void ScreenIndicator::SetArrowOffset(float offset) {
  if (platform::ui::Image* arrow = _arrow.Get())
    if (auto* rect = arrow->GetRectTransform()) rect->SetAnchoredPosition(Vec2(0, -offset));
}

void ScreenIndicator::ShowArrow(bool show) {
  if (platform::ui::Image* arrow = _arrow.Get(); arrow && arrow->Owner().ActiveSelf() != show) arrow->Owner().SetActive(show);
}

// [SECTION] ScreenIndicatorService

void ScreenIndicatorService::Describe(platform::serial::Fields<ScreenIndicatorService>& f) {
  f("_container", &ScreenIndicatorService::_container);
  f("_screenPadding", &ScreenIndicatorService::_screenPadding);
  f("_arrowSprite", &ScreenIndicatorService::_arrowSprite);
  f("_arrowOffset", &ScreenIndicatorService::_arrowOffset);
  f("_indicatorTemplate", &ScreenIndicatorService::_indicatorTemplate);
}

ScreenIndicatorService* ScreenIndicatorService::Instance() { return platform::Instance<ScreenIndicatorService>::Get(); }

void ScreenIndicatorService::OnCreated() {
  if (!platform::Instance<ScreenIndicatorService>::Claim(*this)) return;
  _entries.reserve(16);
  _indicators.reserve(16);
  // There may be no main camera yet; the late frame looks again when this one is missing or
  // disabled.
  _camera.Reset(platform::Camera::Main());
  FindCanvas();
}

void ScreenIndicatorService::OnDestroyed() { platform::Instance<ScreenIndicatorService>::Release(*this); }

void ScreenIndicatorService::FindCanvas() {
  if (!_container) return;
  _canvas.Reset(canvas_points::CanvasAbove(*_container));
  _uiCamera.Reset(canvas_points::CanvasCamera(*_container));
}

ScreenIndicator* ScreenIndicatorService::IndicatorAt(size_t i) const { return i < _indicators.size() ? _indicators[i].Get() : nullptr; }

void ScreenIndicatorService::Activate(const std::vector<IndicatorData>& entries) {
  // The pool only grows to match the new list, and indicators from earlier calls are used again.
  _entries.assign(entries.begin(), entries.end());
  while (_indicators.size() < _entries.size()) {
    ScreenIndicator* made = nullptr;
    if (_indicatorTemplate) {
      platform::SceneObject* o = platform::Instantiate(*_indicatorTemplate, _container.Get());
      made = o ? o->GetComponent<ScreenIndicator>() : nullptr;
      // An instance without the needed component is removed, so it does not stay behind in the
      // container.
      if (!made && o) Owner().GetEngine().Destroy(*o);
    }
    if (!made) {
      platform::Log::Warning("ScreenIndicatorService: no indicator template with a ScreenIndicator");
      // Another try would fail the same way and the pool would not grow, so the loop would never
      // end. Entries beyond the pool go without an indicator, which is why the late frame checks
      // both sizes.
      break;
    }
    // Anchored at the container's pivot, so an anchored position is a point of its local space.
    if (auto* rect = dynamic_cast<platform::ui::RectTransform*>(&made->GetTransform()); rect && _container)
      rect->SetAnchors(_container->Pivot(), _container->Pivot());
    // New indicators start switched off, so the first late frame that wants one shows it with a
    // growth from zero.
    made->Deactivate(true);
    _indicators.emplace_back(made);
  }
  for (size_t i = 0; i < _indicators.size(); ++i) {
    ScreenIndicator* indicator = _indicators[i].Get();
    if (!indicator) continue;
    // Left over from a longer list: with 5 in the pool and 2 entries, indicators 2 to 4 go off at
    // once.
    if (i >= _entries.size()) {
      indicator->Deactivate(true);
      continue;
    }
    indicator->SetIcon(_entries[i].Icon);
    indicator->SetArrowSprite(_arrowSprite);
  }
  _active = true;
}

void ScreenIndicatorService::Deactivate() {
  // Stops the late frame from switching indicators back on. They still shrink away, because that
  // runs in their own OnFrame.
  _active = false;
  for (const platform::Ref<ScreenIndicator>& ref : _indicators)
    if (ScreenIndicator* indicator = ref.Get()) indicator->Deactivate(false);
}

// Matching entries are blanked in place, not erased: removing one would shift the later entries
// onto other indicators. The next late frame sees the inactive entry and shrinks its indicator.
void ScreenIndicatorService::OnCollected(const Vec3& position) {
  for (IndicatorData& entry : _entries)
    if (glm::distance(entry.WorldPosition, position) < 0.1f) entry = IndicatorData{Vec3(0), {}, false};
}

void ScreenIndicatorService::OnLateFrame() {
  if (!_active || _entries.empty()) return;
  if (!_camera || !_camera->IsActiveAndEnabled()) _camera.Reset(platform::Camera::Main());
  platform::Camera* camera = _camera.Get();
  platform::ui::RectTransform* container = _container.Get();
  if (!camera || !container) return;
  // Tried again on each frame until a canvas is found.
  if (!_canvas) FindCanvas();

  // The whole screen serves when the canvas has no camera; otherwise the camera's own pixel area
  // replaces it.
  platform::Rect screen{0, 0, static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())};
  if (const platform::Camera* ui = _uiCamera.Get()) screen = ui->PixelRect();
  const Vec2 centre = screen.Min() + Vec2(screen.width, screen.height) * 0.5f;
  // The edge indicators stay inside the safe area as well as the padding.
  const platform::Rect safe = platform::Screen::SafeArea();
  const Vec2 low = glm::max(screen.Min(), safe.Min()) + Vec2(_screenPadding);
  // The outer max keeps high from falling below low, which clamp needs. In an area 50 wide with
  // padding 30, low is 30 and high would be 20, so it becomes 30.
  const Vec2 high = glm::max(glm::min(screen.Max(), safe.Max()) - Vec2(_screenPadding), low);

  for (size_t i = 0; i < _entries.size() && i < _indicators.size(); ++i) {
    ScreenIndicator* indicator = _indicators[i].Get();
    if (!indicator) continue;
    const IndicatorData& entry = _entries[i];
    if (!entry.active) {
      indicator->Deactivate(false);
      continue;
    }
    const Vec3 p = camera->WorldToScreenPoint(entry.WorldPosition);
    // The depth is tested too, because a point behind the camera can still project to coordinates
    // inside the screen.
    const bool onScreen = p.x >= screen.x && p.x <= screen.x + screen.width && p.y >= screen.y &&
                          p.y <= screen.y + screen.height && p.z > 0;
    Vec2 local;
    if (onScreen) {
      // If the point cannot be converted, the indicator keeps its last position and just the arrow
      // is updated.
      if (platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, Vec2(p), _uiCamera.Get(), local))
        indicator->SetPosition(local + Vec2(0, _arrowOffset));
      // The arrow points up at 0 degrees, so 180 turns it down to the target below.
      indicator->SetArrowRotation(180);
    } else {
      const Vec2 clamped = glm::clamp(Vec2(p), low, high);
      if (platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, clamped, _uiCamera.Get(), local))
        indicator->SetPosition(local);
      Vec2 d = clamped - centre;
      const float length = glm::length(d);
      // A point right at the centre has no direction; the check avoids dividing by zero, which
      // would put NaN into the rotation.
      d = length < 0.00001f ? Vec2(0) : d / length;
      // atan2 counts from the right-hand axis but the arrow starts pointing up, hence the 90 taken
      // off. A target to the right gives 0 - 90 = -90, a quarter turn clockwise; one straight
      // above gives 90 - 90 = 0.
      indicator->SetArrowRotation(std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float> - 90);
    }
    indicator->SetArrowOffset(_arrowOffset);
    indicator->ShowArrow(true);
    // Comes after the placing, so a newly shown indicator starts to grow at its target and not
    // where it was last used.
    indicator->Activate();
  }
}

}  // namespace game
