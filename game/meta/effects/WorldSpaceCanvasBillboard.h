#pragma once
// Keeps a canvas placed in the world turned away from the camera, so it reads the right
// way round; upright when the vertical axis is locked.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Camera;
}
namespace platform::ui {
class Canvas;
}

namespace game {

class WorldSpaceCanvasBillboard : public platform::Component {
 public:
  // The main camera when unset.
  platform::Ref<platform::Camera> _targetCamera;
  bool _lockVerticalAxis = true;

  void SetCamera(platform::Camera* camera);

  static void Describe(platform::serial::Fields<WorldSpaceCanvasBillboard>& f);

 protected:
  void OnEnabled() override { Face(); }
  void OnLateFrame() override { Face(); }

 private:
  void Face();

  platform::Ref<platform::ui::Canvas> _canvas;
};

}  // namespace game
