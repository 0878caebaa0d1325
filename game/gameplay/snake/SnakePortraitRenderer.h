#pragma once
// A separate snake seen by its own camera, which renders into a texture the win and lose
// panels show. Off until a panel asks for it; the panels open it with the mouth moving.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
class Camera;
class SceneObject;
}  // namespace platform

namespace game {

class SnakePortraitRenderer : public platform::Component {
 public:
  // The head animator's bool that opens the mouth.
  static constexpr const char* EATING_PARAMETER = "eating";

  platform::Ref<platform::Camera> _camera;
  platform::Ref<platform::SceneObject> _snake;
  platform::Ref<platform::Animator> _headAnimator;

  static SnakePortraitRenderer* Instance();

  void Enable();
  void Disable();
  // Enables the portrait, then sets the head's eating state.
  void ToogleEatingAnimation(bool value);
  bool IsShown() const;

  static void Describe(platform::serial::Fields<SnakePortraitRenderer>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
