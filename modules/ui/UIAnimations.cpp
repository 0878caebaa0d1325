/*
 * Builds sequences that fade, scale or slide one target. Callbacks around the tween pin exact
 * values, so the end result also holds for a zero duration or an early completion. They run after
 * the builder has returned, which is why they capture a Ref by value and test it on each run.
 */
#include "modules/ui/UIAnimations.h"

#include "platform/engine/Ref.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {

using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;
namespace tween = platform::tween;

namespace {

auto SetAlpha(const Ref<CanvasGroup>& group, float alpha) {
  return [group, alpha] {
    if (CanvasGroup* g = group.Get()) g->alpha = alpha;
  };
}

auto SetScale(const Ref<CanvasGroup>& group, const Vec3& scale) {
  return [group, scale] {
    if (CanvasGroup* g = group.Get()) g->GetTransform().SetLocalScale(scale);
  };
}

}  // namespace

tween::Sequence UIAnimations::FadeIn(CanvasGroup& group, float duration) {
  const Ref<CanvasGroup> g(&group);
  tween::Sequence s = tween::NewSequence();
  // Without this the fade would start from whatever the group shows; an alpha of 0.6 drops to 0
  // first.
  s.AppendCallback(SetAlpha(g, 0));
  s.Append(platform::ui::Fade(group, 1, duration));
  s.AppendCallback(SetAlpha(g, 1));
  return s;
}

tween::Sequence UIAnimations::FadeOut(CanvasGroup& group, float duration) {
  tween::Sequence s = tween::NewSequence();
  // There is no opening callback here, so a group at alpha 0.8 fades from 0.8 and does not jump to
  // 1.
  s.Append(platform::ui::Fade(group, 0, duration));
  s.AppendCallback(SetAlpha(Ref<CanvasGroup>(&group), 0));
  return s;
}

tween::Sequence UIAnimations::Fade(CanvasGroup& group, float duration, bool show) {
  return show ? FadeIn(group, duration) : FadeOut(group, duration);
}

tween::Sequence UIAnimations::BouncyScaleIn(CanvasGroup& group, float duration, float bounciness) {
  const Ref<CanvasGroup> g(&group);
  tween::Sequence s = tween::NewSequence();
  // Alpha and scale change in the same callback, so no frame shows the group opaque at its old
  // scale.
  s.AppendCallback([g] {
    if (CanvasGroup* c = g.Get()) {
      c->alpha = 1;
      c->GetTransform().SetLocalScale(SmallVector());
    }
  });
  s.Append(tween::Scale(group.GetTransform(), Vec3(1), duration).SetEase(tween::Ease::OutBack, bounciness));
  return s;
}

tween::Sequence UIAnimations::BouncyScaleOut(CanvasGroup& group, float duration, float bounciness) {
  const Ref<CanvasGroup> g(&group);
  tween::Sequence s = tween::NewSequence();
  s.AppendCallback(SetScale(g, Vec3(1)));
  s.Append(tween::Scale(group.GetTransform(), SmallVector(), duration).SetEase(tween::Ease::InBack, bounciness));
  // The scale stays at 0.0001 afterwards. FadeIn does not touch the scale, so it would bring back
  // a group too small to see; BouncyScaleIn restores both.
  s.AppendCallback(SetAlpha(g, 0));
  return s;
}

tween::Sequence UIAnimations::SlideVertical(RectTransform& rect, float startY, float finalY, float duration) {
  const float x = rect.AnchoredPosition().x;
  const Ref<RectTransform> r(&rect);
  // Makes a callback for a given y and moves nothing itself. The captured x overrides later
  // sideways moves: built at x 10 and then moved to 77, the target returns to 10.
  auto place = [r, x](float y) {
    return [r, x, y] {
      if (RectTransform* t = r.Get()) t->SetAnchoredPosition({x, y});
    };
  };
  tween::Sequence s = tween::NewSequence();
  s.AppendCallback(place(startY));
  s.Append(platform::ui::AnchorPos(rect, Vec2(x, finalY), duration));
  s.AppendCallback(place(finalY));
  return s;
}

}  // namespace modules::ui
