#pragma once
// Shrinks a part of the interface on canvases narrower than the layout's reference width,
// never enlarging it: once, at the end of its first frame, the rect to adapt is scaled by
// min(1, canvas width / reference width). With _adaptWidth its height is recomputed for a
// rect stretched over its parent, so the scaled panel keeps filling it. Later changes of
// the screen size are not followed.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class RectTransform;
}

namespace game {

class UISizeAdapter : public platform::Component {
 public:
  // Without it, the rect of the nearest canvas above, inactive ones included.
  platform::Ref<platform::ui::RectTransform> _referenceCanvas;
  // Nothing is adapted without it.
  platform::Ref<platform::ui::RectTransform> _rectToAdapt;
  bool _adaptWidth = false;
  float _originalReferenceWidth = 1080;

  static void Describe(platform::serial::Fields<UISizeAdapter>& f);

  // The scale a canvas this wide gives.
  float ScaleFor(float canvasWidth) const;
  // The size delta's height at that scale with _adaptWidth: -233 at 1 (233 units short of
  // the stretched parent), growing as the panel shrinks.
  static float AdaptedHeight(float scale);

 protected:
  void OnStart() override;

 private:
  platform::Routine AdaptAtEndOfFrame();
  void Adapt();
};

// The safe-area adapter of notched screens: the platforms served here report the whole
// screen as safe, so it holds its target and adapts nothing.
class IOSSafeAreaAdapter : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _target;
  static void Describe(platform::serial::Fields<IOSSafeAreaAdapter>& f);
};

// UISizeAdapter and IOSSafeAreaAdapter for content.
void RegisterSizeAdapterComponents();

}  // namespace game
