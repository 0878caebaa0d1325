#include "modules/ui/PageIndicatorScaleAnimation.h"

#include <glm/gtx/norm.hpp>

#include "modules/ui/UILog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::Vec3;
using platform::ui::RectTransform;

void PageIndicatorScaleAnimation::Describe(platform::serial::Fields<PageIndicatorScaleAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_selected", &PageIndicatorScaleAnimation::_selected)("_unselected", &PageIndicatorScaleAnimation::_unselected)(
      "_animDuration", &PageIndicatorScaleAnimation::_animDuration)(
      "_scaleTarget", &PageIndicatorScaleAnimation::_scaleTarget)(
      "ease", &PageIndicatorScaleAnimation::ease, platform::serial::EnumAsName);
}

void PageIndicatorScaleAnimation::TrySetDeltaScale() {
  if (_deltaScale > 0) return;
  const RectTransform* selected = _selected.Get();
  const RectTransform* unselected = _unselected.Get();
  // An unselected graphic of no width leaves the ratio unmeasured (a punch of scale 1).
  if (selected && unselected && unselected->rect().width > 0)
    _deltaScale = selected->rect().width / unselected->rect().width;
}

void PageIndicatorScaleAnimation::InitializeInternal() {
  TweenUIAnimation::InitializeInternal();
  TrySetDeltaScale();
}

tween::Sequence PageIndicatorScaleAnimation::ShowInternal() {
  TrySetDeltaScale();
  return Punch(true);
}

tween::Sequence PageIndicatorScaleAnimation::HideInternal() {
  TrySetDeltaScale();
  return Punch(false);
}

namespace {
bool AtRest(const platform::Transform& t) { return glm::length2(t.LocalScale() - Vec3(1)) < 1e-10f; }
}  // namespace

tween::Sequence PageIndicatorScaleAnimation::Punch(bool select) {
  tween::Sequence s = tween::NewSequence();
  RectTransform* selected = _selected.Get();
  RectTransform* unselected = _unselected.Get();
  if (!selected || !unselected) {
    LogMissingReference(*this, "_selected and _unselected");
    return s;
  }
  const float half = _animDuration / 2;
  const float ds = _deltaScale > 0 ? _deltaScale : 1;
  const platform::Ref<PageIndicatorScaleAnimation> self(this);
  // The growing graphic is the one being left; the shrinking one the one arrived at.
  RectTransform& from = select ? *unselected : *selected;
  RectTransform& to = select ? *selected : *unselected;
  if (select) {
    s.AppendCallback([self] {
      PageIndicatorScaleAnimation* a = self.Get();
      RectTransform* sel = a ? a->_selected.Get() : nullptr;
      RectTransform* uns = a ? a->_unselected.Get() : nullptr;
      if (!sel || !uns) return;
      const float d = a->_deltaScale > 0 ? a->_deltaScale : 1;
      if (sel->Owner().ActiveSelf() && !AtRest(*sel)) uns->SetLocalScale(sel->LocalScale() * d);
      sel->Owner().SetActive(false);
      uns->Owner().SetActive(true);
    });
    s.Append(tween::Scale(from, _scaleTarget * ds, half).SetEase(ease));
    s.AppendCallback([self] {
      PageIndicatorScaleAnimation* a = self.Get();
      RectTransform* sel = a ? a->_selected.Get() : nullptr;
      RectTransform* uns = a ? a->_unselected.Get() : nullptr;
      if (!sel || !uns) return;
      sel->Owner().SetActive(true);
      uns->Owner().SetActive(false);
      sel->SetLocalScale(Vec3(a->_scaleTarget));
    });
  } else {
    s.AppendCallback([self] {
      PageIndicatorScaleAnimation* a = self.Get();
      RectTransform* sel = a ? a->_selected.Get() : nullptr;
      RectTransform* uns = a ? a->_unselected.Get() : nullptr;
      if (!sel || !uns) return;
      const float d = a->_deltaScale > 0 ? a->_deltaScale : 1;
      if (uns->Owner().ActiveSelf() && !AtRest(*uns)) sel->SetLocalScale(uns->LocalScale() / d);
      sel->Owner().SetActive(true);
      uns->Owner().SetActive(false);
    });
    s.Append(tween::Scale(from, 1 / (_scaleTarget * ds), half).SetEase(ease));
    s.AppendCallback([self] {
      PageIndicatorScaleAnimation* a = self.Get();
      RectTransform* sel = a ? a->_selected.Get() : nullptr;
      RectTransform* uns = a ? a->_unselected.Get() : nullptr;
      if (!sel || !uns) return;
      const float d = a->_deltaScale > 0 ? a->_deltaScale : 1;
      sel->Owner().SetActive(false);
      uns->Owner().SetActive(true);
      uns->SetLocalScale(sel->LocalScale() * d);
    });
  }
  s.Append(tween::Scale(to, 1.0f, half).SetEase(ease));
  s.AppendCallback([self] {
    PageIndicatorScaleAnimation* a = self.Get();
    if (!a) return;
    if (RectTransform* sel = a->_selected.Get()) sel->SetLocalScale(Vec3(1));
    if (RectTransform* uns = a->_unselected.Get()) uns->SetLocalScale(Vec3(1));
  });
  return s;
}

}  // namespace modules::ui
