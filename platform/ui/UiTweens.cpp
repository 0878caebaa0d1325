/*
 * Builds each tween from a getter and a setter that work on the component through a captured
 * reference. Nothing keeps that component alive, so every function also names it as the tween's
 * target: this ends the tween when the component is destroyed, before the reference could be used
 * again.
 */
#include "platform/ui/UiTweens.h"

namespace platform::ui {

tween::Tween Fade(CanvasGroup& group, float alpha, float duration) {
  return tween::To([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration)
      .SetTarget(group);
}

tween::Tween Fade(Graphic& graphic, float alpha, float duration) {
  // Touches alpha alone, so red, green and blue can change meanwhile. TweenColor writes all four
  // channels and would compete with this for alpha.
  return tween::To([&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; }, alpha,
                   duration)
      .SetTarget(graphic);
}

tween::Tween TweenColor(Graphic& graphic, const Color& color, float duration) {
  return tween::To([&graphic] { return graphic.color; }, [&graphic](const Color& c) { graphic.color = c; }, color,
                   duration)
      .SetTarget(graphic);
}

tween::Tween AnchorPos(RectTransform& rect, const Vec2& position, float duration) {
  return tween::To([&rect] { return rect.AnchoredPosition(); }, [&rect](const Vec2& p) { rect.SetAnchoredPosition(p); },
                   position, duration)
      .SetTarget(rect);
}

tween::Tween SizeDelta(RectTransform& rect, const Vec2& size, float duration) {
  return tween::To([&rect] { return rect.SizeDelta(); }, [&rect](const Vec2& s) { rect.SetSizeDelta(s); }, size,
                   duration)
      .SetTarget(rect);
}

tween::Tween PreferredSize(LayoutElement& element, const Vec2& size, float duration) {
  return tween::To([&element] { return element.PreferredSize(); },
                   [&element](const Vec2& s) { element.SetPreferredSize(s); }, size, duration)
      .SetTarget(element);
}

}  // namespace platform::ui
