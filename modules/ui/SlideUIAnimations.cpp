/*
 * Builds the tween sequences that slide menu content in from beyond the container's borders and
 * out again, fading it on the way. Initialize records each content's rect and resting position,
 * and the sequences are worked out from these at each show or hide. The off-screen position is
 * measured afresh each time against the UI system's container and camera, so a changed container
 * size is taken into account. That measurement starts from where the rect stands, so each finished
 * slide, in either direction, leaves the rect at rest. Dispose does the same for the vertical
 * position.
 */
#include "modules/ui/SlideUIAnimations.h"

#include "modules/ui/IUISystemBase.h"
#include "modules/ui/UIAnimations.h"
#include "modules/ui/UILog.h"
#include "modules/ui/UIRectUtils.h"
#include "platform/di/Container.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::Ref;
using platform::Vec2;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;

namespace {

RectTransform* RectOf(CanvasGroup* group) {
  // The cast gives null for a group whose transform is not a rect, and Build then treats the
  // content as missing.
  return group ? dynamic_cast<RectTransform*>(&group->GetTransform()) : nullptr;
}

// The container and camera to measure against; logs and answers false without them.
bool Frame(const platform::Component& owner, const std::shared_ptr<IUISystemBase>& ui, RectTransform*& container,
           platform::Camera*& camera) {
  // Only the container is required here; the camera is handed on as the UI system gives it.
  container = ui ? ui->UIContainer() : nullptr;
  if (!container) {
    LogMissingReference(owner, "_uiSystem with a UI container");
    return false;
  }
  camera = ui->UICamera();
  return true;
}

// Slides rect between rest and out while fading group, then puts it back at home.
tween::Sequence SlidePart(RectTransform& rect, CanvasGroup& group, float rest, float out, const Vec2& home,
                          float duration, bool show) {
  tween::Sequence s = tween::NewSequence();
  s.Append(show ? UIAnimations::SlideVertical(rect, out, rest, duration)
                : UIAnimations::SlideVertical(rect, rest, out, duration));
  // The fade lasts as long as the slide, so both are over before the callback below moves the
  // rect.
  s.Join(UIAnimations::Fade(group, duration, show));
  const Ref<RectTransform> r(&rect);
  // After a hide this brings the rect back from outside, so the next measurement starts from rest;
  // after a show it is already there. The callback holds a checked reference because the rect may
  // be gone by the time it runs.
  s.AppendCallback([r, home] {
    if (RectTransform* t = r.Get()) t->SetAnchoredPosition(home);
  });
  return s;
}

// Where the rect's bottom edge lies on the container's top border, from where it stands.
float AboveTop(const RectTransform& rect, const RectTransform& container, const platform::Camera* camera, float rest) {
  UIRectUtils::InsideViewportVerticalInfo info;
  // The yes-or-no answer is dropped; the call is made for the distances it writes into info.
  UIRectUtils::IsInsideViewportVertically(rect, container, info, UIRectUtils::CheckMode::FullyInside, camera);
  // Moving up by the first distance puts the pivot on the border, and the second lifts the bottom
  // edge there too. With rest 0, a distance of 300 and 100 from pivot to bottom edge, the result
  // is 400. It holds only while the rect stands at rest.
  return rest + info.pivotDistanceFromTopBorder + UIRectUtils::SizeBottomPivotSide(rect);
}

// Where the rect's top edge lies on the container's bottom border.
float BelowBottom(const RectTransform& rect, const RectTransform& container, const platform::Camera* camera,
                  float rest) {
  UIRectUtils::InsideViewportVerticalInfo info;
  UIRectUtils::IsInsideViewportVertically(rect, container, info, UIRectUtils::CheckMode::FullyInside, camera);
  // Mirrors AboveTop with the signs turned: rest 0, a distance of 300 and 100 from pivot to top
  // edge give -400.
  return rest - info.pivotDistanceFromBottomBorder - UIRectUtils::SizeTopPivotSide(rect);
}

void RestoreY(const Ref<RectTransform>& rect, float y) {
  // Only y is put back, since the slides are vertical; x keeps its current value.
  if (RectTransform* r = rect.Get()) r->SetAnchoredPosition({r->AnchoredPosition().x, y});
}

}  // namespace

// ---- SlideFromTopUIAnimation ----

void SlideFromTopUIAnimation::Describe(platform::serial::Fields<SlideFromTopUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_duration", &SlideFromTopUIAnimation::_duration)("_background", &SlideFromTopUIAnimation::_background)(
      "_content", &SlideFromTopUIAnimation::_content);
}

void SlideFromTopUIAnimation::Inject(platform::di::Container& container) {
  _uiSystem = container.TryResolve<IUISystemBase>();
}

float SlideFromTopUIAnimation::ContentHeight() const {
  const RectTransform* r = _contentRectTransf.Get();
  // Gives 0 until Initialize has found the rect.
  return r ? r->rect().height : 0;
}

void SlideFromTopUIAnimation::InitializeInternal() {
  _contentRectTransf.Reset(RectOf(_content.Get()));
  // Taken once as the resting position for later slides, so the content must stand at its authored
  // place when this runs.
  if (RectTransform* r = _contentRectTransf.Get()) _originalAnchorPos = r->AnchoredPosition();
  TweenUIAnimation::InitializeInternal();
}

// Covers a slide cut short before its closing callback could put the content back.
void SlideFromTopUIAnimation::DisposeInternal() { RestoreY(_contentRectTransf, _originalAnchorPos.y); }

tween::Sequence SlideFromTopUIAnimation::ShowInternal() { return Build(true); }
tween::Sequence SlideFromTopUIAnimation::HideInternal() { return Build(false); }

tween::Sequence SlideFromTopUIAnimation::Build(bool show) {
  CanvasGroup* content = _content.Get();
  RectTransform* rect = _contentRectTransf.Get();
  // The empty sequence returned here and below gives the caller something to play, though nothing
  // moves or fades.
  if (!content || !rect) {
    LogMissingReference(*this, "_content (with a rect, set at Initialize)");
    return tween::NewSequence();
  }
  RectTransform* container = nullptr;
  platform::Camera* camera = nullptr;
  if (!Frame(*this, _uiSystem, container, camera)) return tween::NewSequence();
  const float rest = _originalAnchorPos.y;
  tween::Sequence s =
      SlidePart(*rect, *content, rest, AboveTop(*rect, *container, camera, rest), _originalAnchorPos, _duration, show);
  if (CanvasGroup* background = _background.Get()) {
    // The slide already ends in its own callback, so a new sequence takes it whole and runs the
    // background fade beside it.
    tween::Sequence outer = tween::NewSequence();
    outer.Append(s);
    outer.Join(UIAnimations::Fade(*background, _duration, show));
    return outer;
  }
  return s;
}

// ---- SlideFromTopAndBottomUIAnimation ----

void SlideFromTopAndBottomUIAnimation::Describe(platform::serial::Fields<SlideFromTopAndBottomUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_duration", &SlideFromTopAndBottomUIAnimation::_duration)(
      "_background", &SlideFromTopAndBottomUIAnimation::_background)(
      "_contentAppearFromTop", &SlideFromTopAndBottomUIAnimation::_contentAppearFromTop)(
      "_contentAppearFromBottom", &SlideFromTopAndBottomUIAnimation::_contentAppearFromBottom);
}

void SlideFromTopAndBottomUIAnimation::Inject(platform::di::Container& container) {
  _uiSystem = container.TryResolve<IUISystemBase>();
}

float SlideFromTopAndBottomUIAnimation::TopContentHeight() const {
  const RectTransform* r = _topRectTransf.Get();
  return r ? r->rect().height : 0;
}

float SlideFromTopAndBottomUIAnimation::BottomContentHeight() const {
  const RectTransform* r = _bottomRectTransf.Get();
  return r ? r->rect().height : 0;
}

void SlideFromTopAndBottomUIAnimation::InitializeInternal() {
  _topRectTransf.Reset(RectOf(_contentAppearFromTop.Get()));
  _bottomRectTransf.Reset(RectOf(_contentAppearFromBottom.Get()));
  // Each part keeps its own resting position, because the two are measured and restored
  // separately.
  if (RectTransform* r = _topRectTransf.Get()) _topOriginalAnchorPos = r->AnchoredPosition();
  if (RectTransform* r = _bottomRectTransf.Get()) _bottomOriginalAnchorPos = r->AnchoredPosition();
  TweenUIAnimation::InitializeInternal();
}

void SlideFromTopAndBottomUIAnimation::DisposeInternal() {
  RestoreY(_topRectTransf, _topOriginalAnchorPos.y);
  RestoreY(_bottomRectTransf, _bottomOriginalAnchorPos.y);
}

tween::Sequence SlideFromTopAndBottomUIAnimation::ShowInternal() { return Build(true); }
tween::Sequence SlideFromTopAndBottomUIAnimation::HideInternal() { return Build(false); }

tween::Sequence SlideFromTopAndBottomUIAnimation::Build(bool show) {
  CanvasGroup* top = _contentAppearFromTop.Get();
  CanvasGroup* bottom = _contentAppearFromBottom.Get();
  RectTransform* topRect = _topRectTransf.Get();
  RectTransform* bottomRect = _bottomRectTransf.Get();
  // Both parts are required: if either is missing, neither slides.
  if (!top || !bottom || !topRect || !bottomRect) {
    LogMissingReference(*this, "_contentAppearFromTop and _contentAppearFromBottom (with rects, set at Initialize)");
    return tween::NewSequence();
  }
  RectTransform* container = nullptr;
  platform::Camera* camera = nullptr;
  if (!Frame(*this, _uiSystem, container, camera)) return tween::NewSequence();
  const float topRest = _topOriginalAnchorPos.y;
  const float bottomRest = _bottomOriginalAnchorPos.y;
  tween::Sequence s = tween::NewSequence();
  // The top part leaves through the upper border and the bottom part through the lower one. Joined
  // with the same duration, they start and finish together.
  s.Append(SlidePart(*topRect, *top, topRest, AboveTop(*topRect, *container, camera, topRest), _topOriginalAnchorPos,
                     _duration, show));
  s.Join(SlidePart(*bottomRect, *bottom, bottomRest, BelowBottom(*bottomRect, *container, camera, bottomRest),
                   _bottomOriginalAnchorPos, _duration, show));
  // The background is optional and only fades; it never changes position.
  if (CanvasGroup* background = _background.Get())
    s.Join(UIAnimations::Fade(*background, _duration, show));
  return s;
}

}  // namespace modules::ui
