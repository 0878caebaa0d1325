/*
 * Makes the level components of the boosters known to the engine's registry under string names.
 * Each string repeats the class name but is written out on its own, so renaming a class does not
 * change the name that content uses, while editing a string does.
 */
#include "game/gameplay/boosters/BoosterComponents.h"

#include "game/gameplay/boosters/BlockerBooster.h"
#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/boosters/ColliderDisabler.h"
#include "game/gameplay/boosters/ParabolaMover.h"
#include "game/gameplay/boosters/RandomToggler.h"
#include "game/gameplay/boosters/TNT.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterBoosterComponents() {
  platform::ComponentRegistry::Register<ParabolaMover>("ParabolaMover");
  platform::ComponentRegistry::Register<BridgeDoorController>("BridgeDoorController");
  platform::ComponentRegistry::Register<BlockerBooster>("BlockerBooster");
  platform::ComponentRegistry::Register<TNT>("TNT");
  platform::ComponentRegistry::Register<ColliderDisabler>("ColliderDisabler");
  platform::ComponentRegistry::Register<RandomToggler>("RandomToggler");
}

}  // namespace game
