/*
 * Enters the HUD's component types into the component registry, each under a string equal to its
 * class name. Those strings are what content uses to name a component, so renaming a class must
 * not change its string unless the content changes too.
 */
#include "game/gameplay/hud/HudComponents.h"

#include "game/gameplay/hud/BoosterBanner.h"
#include "game/gameplay/hud/FlyCoins.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/JoystickAnimations.h"
#include "game/gameplay/hud/JoystickPositionBehaviour.h"
#include "game/gameplay/hud/LayoutFollower.h"
#include "game/gameplay/hud/LevelBonus.h"
#include "game/gameplay/hud/LosableItemWidget.h"
#include "game/gameplay/hud/LoseMenu.h"
#include "game/gameplay/hud/ObjectivesWidget.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/hud/RetryMenu.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/gameplay/hud/SnakeRushTrigger.h"
#include "game/gameplay/hud/StreakSystemToUI.h"
#include "game/gameplay/hud/WinMenu.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

// A new HUD component needs its own line here, and registration has to come before content naming
// these types is loaded.
void RegisterHudComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<GameplayUI>("GameplayUI");
  ComponentRegistry::Register<SnakeRushTrigger>("SnakeRushTrigger");
  ComponentRegistry::Register<SnakeRushTitle>("SnakeRushTitle");
  ComponentRegistry::Register<StreakSystemToUI>("StreakSystemToUI");
  // Declared alongside GameplayUI, so it has no header of its own in the list above.
  ComponentRegistry::Register<DisableObjectOnEvent>("DisableObjectOnEvent");
  ComponentRegistry::Register<ObjectivesWidget>("ObjectivesWidget");
  ComponentRegistry::Register<SingleBoosterWidget>("SingleBoosterWidget");
  ComponentRegistry::Register<SingleObjectiveWidget>("SingleObjectiveWidget");
  ComponentRegistry::Register<LayoutFollower>("LayoutFollower");
  ComponentRegistry::Register<WinMenu>("WinMenu");
  // Finds its landing place through RectTransformRegistry, registered further down; a scene needs
  // both components for its coins to reach the target.
  ComponentRegistry::Register<FlyCoins>("FlyCoins");
  ComponentRegistry::Register<LevelBonus>("LevelBonus");
  ComponentRegistry::Register<BoosterBanner>("BoosterBanner");
  // The service is separate from the banner itself: GameplayUI::ShowBoosterBanner looks for the
  // service and merely waits a frame when a scene has none.
  ComponentRegistry::Register<BoosterBannersService>("BoosterBannersService");
  ComponentRegistry::Register<RectTransformRegistry>("RectTransformRegistry");
  ComponentRegistry::Register<LoseMenu>("LoseMenu");
  ComponentRegistry::Register<LosableItemWidget>("LosableItemWidget");
  ComponentRegistry::Register<RetryMenu>("RetryMenu");
  ComponentRegistry::Register<JoystickPositionBehaviour>("JoystickPositionBehaviour");
  ComponentRegistry::Register<JoystickHandle>("JoystickHandle");
  ComponentRegistry::Register<JoystickDisabler>("JoystickDisabler");
  ComponentRegistry::Register<JoystickVisibilityAnimationOnPressed>("JoystickVisibilityAnimationOnPressed");
  ComponentRegistry::Register<JoystickVisibilityAnimationOnReleased>("JoystickVisibilityAnimationOnReleased");
}

}  // namespace game
