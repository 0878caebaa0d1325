/*
 * Declares a component that listens to the magnet and needs only its two edges, start and end; the
 * time updates between them are ignored, as the object is simply on or off.
 */
#pragma once
// Shows an object while the snake's magnet runs.
#include "game/gameplay/snake/SnakeCollector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class MagnetVisual : public platform::Component, public IMagnetListener {
 public:
  platform::Ref<platform::SceneObject> _visual;

  void OnMagnetActivated() override;
  void OnMagnetDeactivated() override;
  void OnMagnetTimeUpdated(float) override {}

  static void Describe(platform::serial::Fields<MagnetVisual>& f);
};

}  // namespace game
