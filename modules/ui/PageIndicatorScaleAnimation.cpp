/*
 * Plays the change of a page dot between its two graphics as one sequence of two scale tweens.
 * Show and Hide both end in Punch, which lines up Swap, the first tween, Arrive, the second tween
 * and Rest in that order. The graphics may differ in width, so a hand-over between them multiplies
 * or divides the scale by _deltaScale to keep the size on screen. That ratio is measured once and,
 * while it is still 0, tried again at each show or hide.
 */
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

// Widths of 40 and 20 give a ratio of 2, which is then kept. While it is 0 the other methods
// calculate with 1.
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
// The distance is squared, so 1e-10 means within 1e-5 of scale 1; rounding left by a tween does
// not count as an interrupted change.
bool AtRest(const platform::Transform& t) { return glm::length2(t.LocalScale() - Vec3(1)) < 1e-10f; }
}  // namespace

void PageIndicatorScaleAnimation::Swap(bool select) {
  RectTransform* sel = _selected.Get();
  RectTransform* uns = _unselected.Get();
  if (!sel || !uns) return;
  const float d = _deltaScale > 0 ? _deltaScale : 1;
  // The graphic being left hands its size on screen to the one taking over.
  RectTransform& left = select ? *sel : *uns;
  // Only a graphic that is on screen and off its rest size was caught in mid-change. With a ratio
  // of 2, a selected dot at 1.05 gives the unselected one 2.1, and both are 42 wide (40 × 1.05 and
  // 20 × 2.1).
  if (left.Owner().ActiveSelf() && !AtRest(left)) {
    if (select) uns->SetLocalScale(sel->LocalScale() * d);
    else sel->SetLocalScale(uns->LocalScale() / d);
  }
  sel->Owner().SetActive(!select);
  uns->Owner().SetActive(select);
}

void PageIndicatorScaleAnimation::Arrive(bool select) {
  RectTransform* sel = _selected.Get();
  RectTransform* uns = _unselected.Get();
  if (!sel || !uns) return;
  sel->Owner().SetActive(select);
  uns->Owner().SetActive(!select);
  // On a select the unselected dot ends at 1.1 × 2 = 2.2, 44 wide, just like the selected one at
  // 1.1. On an unselect, 1 / 2.2 × 2 gives about 0.91.
  if (select) sel->SetLocalScale(Vec3(_scaleTarget));
  else uns->SetLocalScale(sel->LocalScale() * (_deltaScale > 0 ? _deltaScale : 1));
}

void PageIndicatorScaleAnimation::Rest() {
  if (RectTransform* sel = _selected.Get()) sel->SetLocalScale(Vec3(1));
  if (RectTransform* uns = _unselected.Get()) uns->SetLocalScale(Vec3(1));
}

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
  // The callbacks look the component up when they run, since it may be gone by then.
  const platform::Ref<PageIndicatorScaleAnimation> self(this);
  // The punching graphic is the one being left; the settling one the one arrived at.
  RectTransform& from = select ? *unselected : *selected;
  RectTransform& to = select ? *selected : *unselected;
  // One capture each, so that building a change allocates nothing.
  if (select) {
    s.AppendCallback([self] {
      if (PageIndicatorScaleAnimation* a = self.Get()) a->Swap(true);
    });
    s.Append(tween::Scale(from, _scaleTarget * ds, half).SetEase(ease));
    s.AppendCallback([self] {
      if (PageIndicatorScaleAnimation* a = self.Get()) a->Arrive(true);
    });
  } else {
    s.AppendCallback([self] {
      if (PageIndicatorScaleAnimation* a = self.Get()) a->Swap(false);
    });
    s.Append(tween::Scale(from, 1 / (_scaleTarget * ds), half).SetEase(ease));
    s.AppendCallback([self] {
      if (PageIndicatorScaleAnimation* a = self.Get()) a->Arrive(false);
    });
  }
  // Must follow Arrive, which sets the size to settle from: 1.1 after a select, about 0.91 after
  // an unselect.
  s.Append(tween::Scale(to, 1.0f, half).SetEase(ease));
  s.AppendCallback([self] {
    if (PageIndicatorScaleAnimation* a = self.Get()) a->Rest();
  });
  return s;
}

}  // namespace modules::ui
