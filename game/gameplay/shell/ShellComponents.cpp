/*
 * Ties the names by which content refers to the shell's components to their C++ classes, in one
 * function that has to run before such content is loaded.
 */
#include "game/gameplay/shell/ShellComponents.h"

#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterShellComponents() {
  using platform::ComponentRegistry;
  // The text is the key used by content, so it must stay the same even if the class is renamed.
  ComponentRegistry::Register<GameSystem>("GameSystem");
  ComponentRegistry::Register<RoutineRunner>("RoutineRunner");
  ComponentRegistry::Register<PreventDuplicateEventSystem>("PreventDuplicateEventSystem");
  ComponentRegistry::Register<LevelRunner>("LevelRunner");
  ComponentRegistry::Register<LevelBehaviour>("LevelBehaviour");
  ComponentRegistry::Register<GameplaySystem>("GameplaySystem");
}

}  // namespace game
