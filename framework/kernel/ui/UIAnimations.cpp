/*
 * Builds the sequences from a few shared helpers: the public builders work out start and end
 * values, and Appear, Disappear, Resize and ResizeLayout turn them into steps. A sequence starts
 * with a callback that puts the element in its start state where one is needed, runs its tweens,
 * and deactivates the element last if it is to vanish. Values kept from the element, such as the
 * axis that does not move, are read when the builder is called, so a later change to them is
 * overwritten on playing.
 */
#include "framework/kernel/ui/UIAnimations.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace framework::Game::UI {

using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using platform::tween::Ease;
using platform::ui::CanvasGroup;
using platform::ui::LayoutElement;
using platform::ui::RectTransform;
namespace tween = platform::tween;

namespace {

// Callbacks hold this reference and test it when they run, because the element may be destroyed
// between building and playing.
Ref<platform::SceneObject> ElementOf(CanvasGroup& group) { return Ref<platform::SceneObject>(&group.Owner()); }

// A new sequence that dies with the element.
tween::Sequence NewSequence(CanvasGroup& group) {
  tween::Sequence s = tween::NewSequence();
  s.SetLink(group.Owner());
  return s;
}

// Null is logged here, and the builders then return their sequence still empty, so a caller can
// append or join it without a check of its own.
RectTransform* RectOf(CanvasGroup& group) {
  auto* rect = dynamic_cast<RectTransform*>(&group.GetTransform());
  if (!rect) platform::Log::Error("#UI# " + group.Owner().Name() + " has no rect transform to animate");
  return rect;
}

LayoutElement* LayoutOf(CanvasGroup& group) {
  auto* element = group.GetComponent<LayoutElement>();
  if (!element) platform::Log::Error("#UI# " + group.Owner().Name() + " has no layout element to resize");
  return element;
}

// The state is applied when the returned function runs, not when it is made, which lets it serve
// as the first or the last step of a sequence.
std::function<void()> Activate(CanvasGroup& group, bool active) {
  return [element = ElementOf(group), active] {
    if (platform::SceneObject* o = element.Get()) o->SetActive(active);
  };
}

// Takes absolute anchored positions, unlike Disappear, which takes offsets.
tween::Sequence Appear(CanvasGroup& group, Vec2 start, Vec2 end, float duration) {
  tween::Sequence s = NewSequence(group);
  RectTransform* rect = RectOf(group);
  if (!rect) return s;
  Ref<CanvasGroup> g(&group);
  Ref<RectTransform> r(rect);
  // The start state is set inside the sequence, so an element nested behind other steps does not
  // jump or show before its turn. Alpha has to be 0 before the fade begins, since the fade runs
  // from whatever alpha it finds.
  s.AppendCallback([g, r, start] {
    if (!g.Get() || !r.Get()) return;
    g->Owner().SetActive(true);
    g->alpha = 0;
    r->SetAnchoredPosition(start);
  });
  s.Append(platform::ui::Fade(group, 1, duration));
  // Joined, not appended: fade and move share the same time, so a duration of 0.2 takes 0.2
  // seconds in all and not 0.4.
  s.Join(platform::ui::AnchorPos(*rect, end, duration));
  return s;
}

// Both offsets count from the position at the time of the call, not from each other. At (30, 250)
// with offsets (0, 20) and (0, -100) the element jumps to y 270 and ends at y 150.
tween::Sequence Disappear(CanvasGroup& group, Vec2 startOffset, Vec2 endOffset, float duration) {
  tween::Sequence s = NewSequence(group);
  RectTransform* rect = RectOf(group);
  if (!rect) return s;
  const Vec2 here = rect->AnchoredPosition();
  const Vec2 start = here + startOffset;
  Ref<CanvasGroup> g(&group);
  Ref<RectTransform> r(rect);
  s.AppendCallback([g, r, start] {
    if (!g.Get() || !r.Get()) return;
    g->alpha = 1;
    r->SetAnchoredPosition(start);
  });
  s.Append(platform::ui::Fade(group, 0, duration));
  s.Join(platform::ui::AnchorPos(*rect, here + endOffset, duration));
  // Comes last, so the element stays active while it fades. Alpha remains 0 and the position
  // remains at the end point; nothing here puts them back.
  s.AppendCallback(Activate(group, false));
  return s;
}

// The rect's size from `start` to `end`; fade: 0 none, 1 in (activating first), -1 out
// (deactivating at the end).
tween::Sequence Resize(CanvasGroup& group, Vec2 start, Vec2 end, float duration, int fade) {
  // The sequence is linked to the element whatever the fade mode; the mode decides only the alpha
  // steps and the activation.
  tween::Sequence s = NewSequence(group);
  RectTransform* rect = RectOf(group);
  if (!rect) return s;
  Ref<CanvasGroup> g(&group);
  Ref<RectTransform> r(rect);
  // The start size is set even when it equals the end size, so a resize from 200 to 200 still
  // brings a rect of width 500 to 200.
  s.AppendCallback([g, r, start, fade] {
    if (!g.Get() || !r.Get()) return;
    if (fade > 0) {
      g->Owner().SetActive(true);
      g->alpha = 0;
    } else if (fade < 0) {
      g->alpha = 1;
    }
    r->SetSizeDelta(start);
  });
  // With a fade the size change is joined to it; without one it is the only tween and has to be
  // appended itself.
  if (fade != 0) {
    s.Append(platform::ui::Fade(group, fade > 0 ? 1.0f : 0.0f, duration));
    s.Join(platform::ui::SizeDelta(*rect, end, duration));
  } else {
    s.Append(platform::ui::SizeDelta(*rect, end, duration));
  }
  if (fade < 0) s.AppendCallback(Activate(group, false));
  return s;
}

// Changes the preferred size and leaves the rect alone. Without a layout element the sequence
// stays empty, as with a missing rect.
tween::Sequence ResizeLayout(CanvasGroup& group, Vec2 start, Vec2 end, float duration) {
  tween::Sequence s = NewSequence(group);
  LayoutElement* element = LayoutOf(group);
  if (!element) return s;
  Ref<LayoutElement> e(element);
  s.AppendCallback([e, start] {
    if (LayoutElement* le = e.Get()) le->SetPreferredSize(start);
  });
  s.Append(platform::ui::PreferredSize(*element, end, duration));
  return s;
}

}  // namespace

tween::Sequence UIAnimations::FadeIn(CanvasGroup& canvasGroup, float duration) {
  tween::Sequence s = NewSequence(canvasGroup);
  // Activation comes before the fade, and alpha is left as it is: an element at 0.5 fades from 0.5
  // to 1.
  s.AppendCallback(Activate(canvasGroup, true));
  s.Append(platform::ui::Fade(canvasGroup, 1, duration));
  return s;
}

tween::Sequence UIAnimations::FadeOut(CanvasGroup& canvasGroup, float duration) {
  tween::Sequence s = NewSequence(canvasGroup);
  s.Append(platform::ui::Fade(canvasGroup, 0, duration));
  s.AppendCallback(Activate(canvasGroup, false));
  return s;
}

tween::Sequence UIAnimations::BouncyScaleIn(CanvasGroup& canvasGroup, float bounciness, float duration) {
  tween::Sequence s = NewSequence(canvasGroup);
  Ref<platform::SceneObject> element = ElementOf(canvasGroup);
  // Scale 0 is set in the same callback as the activation, so the element is not seen at its old
  // scale first.
  s.AppendCallback([element] {
    if (platform::SceneObject* o = element.Get()) {
      o->SetActive(true);
      o->GetTransform().SetLocalScale(Vec3(0));
    }
  });
  // Bounciness is passed on as the overshoot of the ease: the scale passes 1 on the way and
  // settles back at 1.
  s.Append(tween::Scale(canvasGroup.GetTransform(), Vec3(1), duration).SetEase(Ease::OutBack, bounciness));
  return s;
}

// The scale stays 0 afterwards. FadeIn and the Appear builders do not touch the scale, so an
// element hidden this way needs BouncyScaleIn, or its scale set by hand, to be seen again.
tween::Sequence UIAnimations::BouncyScaleOut(CanvasGroup& canvasGroup, float bounciness, float duration) {
  tween::Sequence s = NewSequence(canvasGroup);
  Ref<platform::SceneObject> element = ElementOf(canvasGroup);
  s.AppendCallback([element] {
    if (platform::SceneObject* o = element.Get()) o->GetTransform().SetLocalScale(Vec3(1));
  });
  s.Append(tween::Scale(canvasGroup.GetTransform(), Vec3(0), duration).SetEase(Ease::InBack, bounciness));
  s.AppendCallback(Activate(canvasGroup, false));
  return s;
}

tween::Sequence UIAnimations::AppearVertical(CanvasGroup& canvasGroup, float startY, float finalY, float duration) {
  const RectTransform* rect = dynamic_cast<RectTransform*>(&canvasGroup.GetTransform());
  // The 0 is never shown: without a rect transform Appear logs the error and adds no steps.
  const float x = rect ? rect->AnchoredPosition().x : 0;
  return Appear(canvasGroup, {x, startY}, {x, finalY}, duration);
}

tween::Sequence UIAnimations::AppearHorizontal(CanvasGroup& canvasGroup, float startX, float finalX, float duration) {
  const RectTransform* rect = dynamic_cast<RectTransform*>(&canvasGroup.GetTransform());
  const float y = rect ? rect->AnchoredPosition().y : 0;
  return Appear(canvasGroup, {startX, y}, {finalX, y}, duration);
}

tween::Sequence UIAnimations::DisappearVertical(CanvasGroup& canvasGroup, float startY, float finalY, float duration) {
  // The zero x offsets keep the element in its column; startY and finalY are offsets here, not
  // positions.
  return Disappear(canvasGroup, {0, startY}, {0, finalY}, duration);
}

tween::Sequence UIAnimations::DisappearHorizontal(CanvasGroup& canvasGroup, float startX, float finalX,
                                                  float duration) {
  return Disappear(canvasGroup, {startX, 0}, {finalX, 0}, duration);
}

namespace {
// The zero fallback here and in PreferredOf does no harm to the result, because Resize and
// ResizeLayout add no steps when the same component is missing.
Vec2 SizeOf(CanvasGroup& group) {
  const RectTransform* rect = dynamic_cast<RectTransform*>(&group.GetTransform());
  return rect ? rect->SizeDelta() : Vec2(0);
}
Vec2 PreferredOf(CanvasGroup& group) {
  const LayoutElement* element = group.GetComponent<LayoutElement>();
  return element ? element->PreferredSize() : Vec2(0);
}
}  // namespace

tween::Sequence UIAnimations::ResizeHorizontal(CanvasGroup& canvasGroup, float startWidth, float finalWidth,
                                               float duration) {
  // The height is read now and written back with each width, so a height changed before the
  // sequence plays returns to this value.
  const float h = SizeOf(canvasGroup).y;
  return Resize(canvasGroup, {startWidth, h}, {finalWidth, h}, duration, 0);
}

tween::Sequence UIAnimations::ResizeVertical(CanvasGroup& canvasGroup, float startHeight, float finalHeight,
                                             float duration) {
  const float w = SizeOf(canvasGroup).x;
  return Resize(canvasGroup, {w, startHeight}, {w, finalHeight}, duration, 0);
}

tween::Sequence UIAnimations::ResizeHorizontalLayout(CanvasGroup& canvasGroup, float startWidth, float finalWidth,
                                                     float duration) {
  // The kept axis comes from the preferred size, not from the rect, as the two can differ.
  const float h = PreferredOf(canvasGroup).y;
  return ResizeLayout(canvasGroup, {startWidth, h}, {finalWidth, h}, duration);
}

tween::Sequence UIAnimations::ResizeVerticalLayout(CanvasGroup& canvasGroup, float startHeight, float finalHeight,
                                                   float duration) {
  const float w = PreferredOf(canvasGroup).x;
  return ResizeLayout(canvasGroup, {w, startHeight}, {w, finalHeight}, duration);
}

tween::Sequence UIAnimations::AppearResizingHorizontal(CanvasGroup& canvasGroup, float startWidth, float finalWidth,
                                                       float duration) {
  const float h = SizeOf(canvasGroup).y;
  // Mode 1 activates the element at alpha 0 and the start width, then fades and widens it
  // together.
  return Resize(canvasGroup, {startWidth, h}, {finalWidth, h}, duration, 1);
}

tween::Sequence UIAnimations::DisappearResizingHorizontal(CanvasGroup& canvasGroup, float startWidth,
                                                          float finalWidth, float duration) {
  const float h = SizeOf(canvasGroup).y;
  // Mode -1 starts from alpha 1, fades and resizes together, then deactivates. The final width
  // stays on the rect.
  return Resize(canvasGroup, {startWidth, h}, {finalWidth, h}, duration, -1);
}

}  // namespace framework::Game::UI
