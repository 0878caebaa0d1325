#include "game/gameplay/boosters/BoosterComponents.h"

#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/boosters/ParabolaMover.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterBoosterComponents() {
  platform::ComponentRegistry::Register<ParabolaMover>("ParabolaMover");
  platform::ComponentRegistry::Register<BridgeDoorController>("BridgeDoorController");
}

}  // namespace game
