#pragma once
// Tweens of the UI's usual targets; each tween's target is the component, so
// tween::KillTarget(component) stops them and a destroyed component ends them.
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

tween::Tween Fade(CanvasGroup& group, float alpha, float duration);
tween::Tween Fade(Graphic& graphic, float alpha, float duration);
tween::Tween TweenColor(Graphic& graphic, const Color& color, float duration);
tween::Tween AnchorPos(RectTransform& rect, const Vec2& position, float duration);
tween::Tween SizeDelta(RectTransform& rect, const Vec2& size, float duration);
tween::Tween PreferredSize(LayoutElement& element, const Vec2& size, float duration);

}  // namespace platform::ui
