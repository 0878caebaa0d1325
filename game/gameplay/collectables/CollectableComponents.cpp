/*
 * Ties seven component types to the string names under which the registry, and through it content,
 * finds them.
 */
#include "game/gameplay/collectables/CollectableComponents.h"

#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterCollectableComponents() {
  using platform::ComponentRegistry;
  // The string is the key, separate from the C++ type: renaming a class needs no change in content
  // as long as its string stays the same.
  ComponentRegistry::Register<CollectableController>("CollectableController");
  ComponentRegistry::Register<CollectableSystem>("CollectableSystem");
  ComponentRegistry::Register<CollectableGenericBehaviour>("CollectableGenericBehaviour");
  ComponentRegistry::Register<TerrainBoundary>("TerrainBoundary");
  ComponentRegistry::Register<CollectibleFleeFromPlayerBehaviour>("CollectibleFleeFromPlayerBehaviour");
  ComponentRegistry::Register<CollectableAnimatorProxy>("CollectableAnimatorProxy");
  ComponentRegistry::Register<CollectableVisibilityProxy>("CollectableVisibilityProxy");
}

}  // namespace game
