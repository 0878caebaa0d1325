#include "platform/ui/Image.h"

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
    r.x += (r.width - w) * rt->Pivot().x;
    r.width = w;
  }
  return r;
}

void Image::SetNativeSize() {
  if (RectTransform* rt = GetRectTransform(); rt && spriteSize.x > 0 && spriteSize.y > 0) {
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(spriteSize);
  }
}

void RawImage::ScrollUv(const Vec2& delta) {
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
