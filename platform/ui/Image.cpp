/*
 * Works out the rectangle, border and native size of images from the RectTransform's current rect
 * and the sprite or texture size; without a RectTransform, setting the native size does nothing.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform::ui {

void Image::SetFillAmount(float amount) { _fillAmount = math::Clamp01(amount); }

platform::Rect Image::DrawnRect() const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return {};
  platform::Rect r = rt->rect();
  if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float rectRatio = r.width / r.height;
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * rt->Pivot().y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    // The spare width is split by the pivot: a square sprite in a 100 by 50 rect becomes 50 wide
    // and, with a pivot of 0.5, moves in by 25.
    r.x += (r.width - w) * rt->Pivot().x;
    r.width = w;
  }
  return r;
}

Vec4 Image::DrawnBorder() const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return Vec4(0);
  const platform::Rect r = rt->rect();
  Vec4 b = glm::max(border, Vec4(0));
  if (const float across = b.x + b.z; across > r.width && across > 0) {
    const float k = std::max(r.width, 0.0f) / across;
    b.x *= k;
    b.z *= k;
  }
  if (const float up = b.y + b.w; up > r.height && up > 0) {
    const float k = std::max(r.height, 0.0f) / up;
    b.y *= k;
    b.w *= k;
  }
  return b;
}

void Image::SetNativeSize() {
  if (RectTransform* rt = GetRectTransform(); rt && spriteSize.x > 0 && spriteSize.y > 0) {
    // With both anchors together the size delta alone is the rect's size, whatever the parent's
    // size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(spriteSize);
  }
}

void RawImage::ScrollUv(const Vec2& delta) {
  // Wraps past the end: 0.75 moved by 0.5 gives 0.25.
  uvRect.x = math::Repeat(uvRect.x + delta.x, 1.0f);
  uvRect.y = math::Repeat(uvRect.y + delta.y, 1.0f);
}

void RawImage::SetNativeSize() {
  if (RectTransform* rt = GetRectTransform(); rt && textureSize.x > 0 && textureSize.y > 0) {
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({textureSize.x * uvRect.width, textureSize.y * uvRect.height});
  }
}

}  // namespace platform::ui
