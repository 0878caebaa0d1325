#include "game/GameComponents.h"

#include "framework/kernel/ui/KernelUiComponents.h"
#include "game/gameplay/boosters/BoosterComponents.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/gameplay/bridge/PelloryBiGameEvents.h"
#include "game/gameplay/collectables/CollectableComponents.h"
#include "game/gameplay/hud/HudComponents.h"
#include "game/gameplay/levelmaker/LevelMakerComponents.h"
#include "game/gameplay/services/ServicesComponents.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/ShellComponents.h"
#include "game/gameplay/snake/SnakeComponents.h"
#include "game/gameplay/snake/SnakeUpgradeSystem.h"
#include "game/meta/effects/EffectsComponents.h"
#include "game/meta/expressrailway/ExpressRailwaySystem.h"
#include "game/meta/layout/FlexLayoutGroup.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "game/meta/menus/UISizeAdapter.h"
#include "game/meta/purchases/PurchaseCoinsMenu.h"
#include "game/meta/ranking/DIRankingInstaller.h"
#include "game/meta/starrewards/StarRewardSystem.h"
#include "game/meta/train/TrainComponents.h"
#include "game/meta/tutorial/TutorialSystem.h"
#include "game/meta/winstreak/WinStreakRewardSystem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace game {

void RegisterGameComponents() {
  // The bridge sits below the level run, so the top hands it the current goal.
  PelloryBiGameEventProvider::SetCurrentGoalSource(&GameplaySystem::GetCurrentGoal);
  // The game's door to the framework, also for the scenes that come without the bridge's set.
  platform::ComponentRegistry::Register<CoreService>("CoreService");
  RegisterServicesComponents();
  RegisterCollectableComponents();
  RegisterBoosterComponents();
  RegisterSnakeComponents();
  RegisterLevelMakerComponents();
  RegisterSnakeUpgradeComponents();
  RegisterShellComponents();
  RegisterHudComponents();
  RegisterLivesComponents();
  RegisterEffectsComponents();
  RegisterMenuComponents();
  RegisterPurchasesComponents();
  RegisterRankingComponents();
  RegisterTrainComponents();
  RegisterTutorialComponents();
  RegisterWinStreakComponents();
  RegisterExpressRailwayComponents();
  RegisterStarRewardComponents();
  RegisterLayoutComponents();
  RegisterSizeAdapterComponents();
  // The framework's screen components the game's scenes use: localised labels, the input filter.
  framework::RegisterKernelUiComponents();
}

}  // namespace game
