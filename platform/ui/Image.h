#pragma once
// Image: a sprite by name, drawn simple, sliced, tiled or filled. Its preferred size is
// the sprite's size in pixels (spriteSize; 0 when unknown), which SetNativeSize applies.
// Sliced keeps the sprite's border (in sprite pixels, one pixel a unit of the rect) at
// its size and stretches only the middle, as a panel or a button frame wants.
// RawImage: a texture by name drawn through a UV rectangle (which may scroll or wrap).
#include <string>

#include "platform/serial/Fwd.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;
  Vec2 spriteSize{0};
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  Vec4 border{0};  // sliced: left, bottom, right, top, in sprite pixels
  static void Describe(serial::Fields<Image>& f);
  // fillAmount goes through SetFillAmount (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Image& c, serial::ReadContext& ctx);
  static void WriteJson(const Image& c, serial::Json& out, serial::WriteContext& ctx);

  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

  // The size of the rect the sprite is drawn in: the rect itself, or with
  // preserveAspect the largest centred rect of the sprite's aspect ratio inside it.
  platform::Rect DrawnRect() const;
  // A sliced image's border in the rect's units: as set, except that two opposite sides
  // wider than the rect shrink together to fit it.
  Vec4 DrawnBorder() const;
  void SetNativeSize();

  float PreferredWidth() const override { return spriteSize.x; }
  float PreferredHeight() const override { return spriteSize.y; }

 private:
  float _fillAmount = 1.0f;
};

class RawImage : public Graphic {
 public:
  std::string texture;
  platform::Rect uvRect{0, 0, 1, 1};
  Vec2 textureSize{0};
  static void Describe(serial::Fields<RawImage>& f);

  // Moves the UV rectangle by delta, wrapped into [0, 1) (a scrolling background).
  void ScrollUv(const Vec2& delta);
  void SetNativeSize();

  float PreferredWidth() const override { return textureSize.x * uvRect.width; }
  float PreferredHeight() const override { return textureSize.y * uvRect.height; }
};

}  // namespace platform::ui
