/*
 * Scrolls a raw image by shifting its UV rectangle on each tick, then has EnsureProportion fit the
 * rectangle's size to the rect. _rectSize and _lastScale remember what the last fit was made for,
 * so a tick that finds neither changed leaves the size alone. Without an image nothing is moved,
 * sized or coloured.
 */
#include "modules/ui/ParallaxEffect.h"

#include <algorithm>
#include <cmath>

#include "modules/ui/UILog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace modules::ui {

using platform::Vec2;
using platform::ui::RawImage;

void ParallaxEffect::Describe(platform::serial::Fields<ParallaxEffect>& f) {
  f("_image", &ParallaxEffect::_image)("_speed", &ParallaxEffect::_speed)(
      "_keepHorizontalUVIntact", &ParallaxEffect::_keepHorizontalUVIntact)(
      "_keepVerticalUVIntact", &ParallaxEffect::_keepVerticalUVIntact)("_uvScale", &ParallaxEffect::_uvScale);
}

void ParallaxEffect::Reset() { _image.Reset(Owner().GetComponentInChildren<RawImage>(true)); }

void ParallaxEffect::OnCreated() {
  // An image already assigned is kept; the search only fills an unset reference.
  if (!_image.IsSet()) Reset();
}

platform::Rect ParallaxEffect::UVRect() const {
  const RawImage* image = _image.Get();
  return image ? image->uvRect : platform::Rect{};
}

void ParallaxEffect::Initialize() {
  if (_isInitialized) return;
  _lastScale = _uvScale;
  EnsureProportion();
  _isInitialized = true;
}

void ParallaxEffect::Tick(float deltaTime) {
  RawImage* image = _image.Get();
  if (!image) return;
  Vec2 p = Vec2(image->uvRect.x, image->uvRect.y) - _speed * deltaTime;
  // Subtracting the floor wraps in both directions: 0.05 moved by -0.1 gives -0.05, whose floor is
  // -1, hence 0.95.
  for (int a = 0; a < 2; ++a) p[a] = std::clamp(p[a] - std::floor(p[a]), 0.0f, 1.0f);
  image->uvRect.x = p.x;
  image->uvRect.y = p.y;
  EnsureProportion();
}

void ParallaxEffect::ChangeColor(const platform::Color& color) {
  if (RawImage* image = _image.Get()) image->color = color;
}

void ParallaxEffect::EnsureProportion() {
  RawImage* image = _image.Get();
  const platform::ui::RectTransform* rect = image ? image->GetRectTransform() : nullptr;
  if (!rect) return;
  const platform::Rect r = rect->rect();
  if (r.width == _rectSize.x && r.height == _rectSize.y && _uvScale == _lastScale) return;
  _rectSize = {r.width, r.height};
  platform::Rect& uv = image->uvRect;
  // A texture whose size is unknown (0) has no pixels to measure by: that axis keeps its size.
  const Vec2 texture = image->textureSize;
  // A rect 512 wide over a texture 256 wide gives 2 at scale 1 and 1 at scale 2. A scale of 0 or
  // less cannot be divided by sensibly, so the old size stays.
  if (!_keepHorizontalUVIntact && texture.x > 0 && _uvScale > 0) uv.width = r.width / texture.x / _uvScale;
  if (!_keepVerticalUVIntact && texture.y > 0 && _uvScale > 0) uv.height = r.height / texture.y / _uvScale;
  _lastScale = _uvScale;
}

}  // namespace modules::ui
