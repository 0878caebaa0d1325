#pragma once
// Scrolls a raw image's texture at a constant speed, wrapping round, and keeps the UV
// rectangle's size in proportion to the image's rect (rect units per texture pixel), so
// the texture keeps its scale on screen when the rect changes size. The host calls
// Initialize once and Tick every frame.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class RawImage;
}

namespace modules::ui {

class ParallaxEffect : public platform::Component {
 public:
  platform::Ref<platform::ui::RawImage> _image;  // the first raw image below unless set
  platform::Vec2 _speed{0};                      // UV units per second; the UV position moves against it
  bool _keepHorizontalUVIntact = false;
  bool _keepVerticalUVIntact = false;
  float _uvScale = 1;  // rect units per texture pixel

  static void Describe(platform::serial::Fields<ParallaxEffect>& f);

  platform::ui::RawImage* Image() const { return _image.Get(); }
  platform::Rect UVRect() const;
  // Once; later calls do nothing.
  void Initialize();
  void Tick(float deltaTime);
  void ChangeColor(const platform::Color& color);
  // Recomputes the UV size when the rect or the scale changed. A texture of no known
  // size keeps the UV size it has.
  virtual void EnsureProportion();

  // The editor's reset: the first raw image among the children, inactive ones included.
  virtual void Reset();

 protected:
  void OnCreated() override;

 private:
  float _lastScale = 0;
  bool _isInitialized = false;
  platform::Vec2 _rectSize{0};
};

}  // namespace modules::ui
