#include "game/gameplay/bridge/BridgeComponents.h"

#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterBridgeComponents() {
  platform::ComponentRegistry::Register<CoreService>("CoreService");
  platform::ComponentRegistry::Register<PelloryGameDataInstaller>("PelloryGameDataInstaller");
}

}  // namespace game
