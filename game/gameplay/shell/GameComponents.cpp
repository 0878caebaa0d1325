/*
 * Enters the game's component classes in the ComponentRegistry, each under a string name, and
 * tells the telemetry bridge where to get the current goal. The entries are grouped by area: some
 * are made here directly, others through helper functions that register several types of one
 * module. Direct entries name the class as a template argument, which is why the include list
 * reaches across the whole game.
 */
#include "game/gameplay/shell/GameComponents.h"

#include "game/gameplay/boosters/ParabolaMover.h"
#include "game/gameplay/bridge/PelloryBiGameEvents.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/JoystickAnimations.h"
#include "game/gameplay/hud/JoystickPositionBehaviour.h"
#include "game/gameplay/hud/LayoutFollower.h"
#include "game/gameplay/hud/LoseMenu.h"
#include "game/gameplay/hud/ObjectivesWidget.h"
#include "game/gameplay/hud/UIElementMover.h"
#include "game/gameplay/hud/WinMenu.h"
#include "game/gameplay/shell/AdsSystem.h"
#include "game/gameplay/shell/AudioSystem.h"
#include "game/gameplay/shell/CoreService.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "game/gameplay/shell/LoadingScreen.h"
#include "game/gameplay/shell/ThemeSystem.h"
#include "game/gameplay/shell/TimeCounter.h"
#include "game/gameplay/snake/SnakeComponents.h"
#include "game/gameplay/snake/SnakeUpgradeSystem.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "game/meta/tutorial/TutorialSystem.h"
#include "game/meta/winstreak/WinStreakRewardSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"

namespace game {

// The goal source is handed over as a function, not as a value, so no level run has to exist yet
// when this is called.
void RegisterGameComponents() {
  // The bridge sits below the shell, so the level run hands it the current goal.
  PelloryBiGameEventProvider::SetCurrentGoalSource(&GameplaySystem::GetCurrentGoal);
  using platform::ComponentRegistry;
  // shell
  ComponentRegistry::Register<GameSystem>("GameSystem");
  // No include above carries this name: the class arrives with another type's header, so dropping
  // an include that looks unused can break a registration.
  ComponentRegistry::Register<RoutineRunner>("RoutineRunner");
  ComponentRegistry::Register<AudioSystem>("AudioSystem");
  ComponentRegistry::Register<AdsSystem>("AdsSystem");
  ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
  // CoreService::Instance can also add this component by its type when none exists, without going
  // through the registered name.
  ComponentRegistry::Register<CoreService>("CoreService");
  // The registered name is a string of its own: renaming the class leaves it unchanged, and
  // content that uses the name depends on the string.
  ComponentRegistry::Register<LevelRunner>("LevelRunner");
  ComponentRegistry::Register<LevelBehaviour>("LevelBehaviour");
  ComponentRegistry::Register<GameplaySystem>("GameplaySystem");
  ComponentRegistry::Register<TimeCounter>("TimeCounter");
  ComponentRegistry::Register<TimeToLabelGameplay>("TimeToLabelGameplay");
  // snake
  RegisterSnakeComponents();
  // Helpers like this one keep the list of types within their own module, so a new type there
  // belongs in the helper rather than in this function.
  RegisterSnakeUpgradeComponents();
  RegisterThemeComponents();
  RegisterAudioComponents();
  // boosters
  ComponentRegistry::Register<ParabolaMover>("ParabolaMover");
  // hud
  ComponentRegistry::Register<GameplayUI>("GameplayUI");
  ComponentRegistry::Register<DisableObjectOnEvent>("DisableObjectOnEvent");
  ComponentRegistry::Register<ObjectivesWidget>("ObjectivesWidget");
  ComponentRegistry::Register<SingleObjectiveWidget>("SingleObjectiveWidget");
  ComponentRegistry::Register<LayoutFollower>("LayoutFollower");
  ComponentRegistry::Register<UIElementMover>("UIElementMover");
  ComponentRegistry::Register<WinMenu>("WinMenu");
  ComponentRegistry::Register<LoseMenu>("LoseMenu");
  ComponentRegistry::Register<JoystickPositionBehaviour>("JoystickPositionBehaviour");
  ComponentRegistry::Register<JoystickHandle>("JoystickHandle");
  ComponentRegistry::Register<JoystickDisabler>("JoystickDisabler");
  ComponentRegistry::Register<JoystickVisibilityAnimationOnPressed>("JoystickVisibilityAnimationOnPressed");
  ComponentRegistry::Register<JoystickVisibilityAnimationOnReleased>("JoystickVisibilityAnimationOnReleased");
  // meta
  RegisterMenuComponents();  // the lives components too
  RegisterPurchasesComponents();  // the dispatcher, the rewards and the coin shop
  RegisterTutorialComponents();
  ComponentRegistry::Register<WinStreakRewardSystem>("WinStreakRewardSystem");
}

}  // namespace game
