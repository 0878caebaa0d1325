#pragma once
// A bridge or a door of the level that blocks the way until a bridge booster of the same
// id opens it: its barrier objects are switched off and its animator is told "opened".
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace game {

class BridgeDoorController : public platform::Component {
 public:
  static constexpr std::string_view UNLOCK_SOUND = "Unlock_Bridge";

  std::string BridgeDoorId;
  std::vector<platform::Ref<platform::SceneObject>> _objectsToDeactivate;

  void Open();

  static void Describe(platform::serial::Fields<BridgeDoorController>& f);

 protected:
  void OnCreated() override;

 private:
  platform::Ref<platform::Animator> _animator;
};

}  // namespace game
