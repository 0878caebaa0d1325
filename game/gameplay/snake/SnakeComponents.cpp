/*
 * Makes the snake's component types known to the component registry by name, together with the
 * media and physics components that its templates and the animals' rely on. It also hands the
 * collectables a function for reading a snake's milestone, which keeps their code free of snake
 * types. Everything happens in one call, which has to come before these names or the milestone
 * reader are needed.
 */
#include "game/gameplay/snake/SnakeComponents.h"

#include "game/gameplay/collectables/CollectableBehaviours.h"
#include "game/gameplay/snake/Followers.h"
#include "game/gameplay/snake/MagnetVisual.h"
#include "game/gameplay/snake/PlayerDistanceRangeActivator.h"
#include "game/gameplay/snake/SnakeAnimations.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/gameplay/snake/SnakeContacts.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakePortraitRenderer.h"
#include "game/gameplay/snake/SnakeStateMachineBehaviour.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeSensor.h"
#include "game/gameplay/snake/SnakeView.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"

namespace game {

void RegisterSnakeComponents() {
  using platform::ComponentRegistry;
  // Each name is a literal of its own, so renaming a class leaves the registered name as it was.
  // Changing the literal changes the name that content has to use.
  ComponentRegistry::Register<SnakeController>("SnakeController");
  ComponentRegistry::Register<SnakePlayerComponent>("SnakePlayerComponent");
  ComponentRegistry::Register<SnakeView>("SnakeView");
  ComponentRegistry::Register<SnakePortraitRenderer>("SnakePortraitRenderer");
  ComponentRegistry::Register<SnakeStateMachineBehaviour>("SnakeStateMachineBehaviour");
  ComponentRegistry::Register<GameplayMenu>("GameplayMenu");
  ComponentRegistry::Register<SnakeLevelSystem>("SnakeLevelSystem");
  ComponentRegistry::Register<SnakeSegmentController>("SnakeSegmentController");
  ComponentRegistry::Register<SnakeHeadAnimationController>("SnakeHeadAnimationController");
  ComponentRegistry::Register<SnakeSegmentAnimationScale>("SnakeSegmentAnimationScale");
  ComponentRegistry::Register<PlayerSnakeBrain>("PlayerSnakeBrain");
  ComponentRegistry::Register<WanderingSnakeBrain>("WanderingSnakeBrain");
  ComponentRegistry::Register<SnakeMainMenuBrain>("SnakeMainMenuBrain");
  ComponentRegistry::Register<PointAllocator>("PointAllocator");
  ComponentRegistry::Register<FollowOther>("FollowOther");
  ComponentRegistry::Register<RigidbodyFollowParent>("RigidbodyFollowParent");
  ComponentRegistry::Register<SnakeSegmentCollisionHandler>("SnakeSegmentCollisionHandler");
  ComponentRegistry::Register<SnakeSensor>("SnakeSensor");
  // The collector and the magnet each describe one field by name, _collectorEnabled and _force;
  // their handles and timers are left out and get set up at run time.
  ComponentRegistry::Register<CollectorController>("CollectorController");
  ComponentRegistry::Register<MagnetAttractor>("MagnetAttractor");
  ComponentRegistry::Register<MagnetVisual>("MagnetVisual");
  ComponentRegistry::Register<PlayerDistanceRangeActivator>("PlayerDistanceRangeActivator");
  // Animals' templates carry animators and particles.
  platform::RegisterMediaComponents();
  // Animals read the player's growth gate through this, without knowing the snake.
  SetPlayerMilestoneReader([](platform::Transform& player) {
    // The lookup is repeated on each call and captures nothing, so the function holds no pointer
    // to a snake that may be destroyed between calls.
    const SnakeLevelSystem* levels = player.Owner().GetComponentInParent<SnakeLevelSystem>();
    // Without a level system the answer is -1, which is below even milestone 0, the lowest
    // requirement the collector applies to food.
    return levels ? levels->CurrentMilestoneIndex() : -1;
  });
  // The snakes' templates carry a body; its settings are the snake controller's to make.
  platform::RegisterPhysicsComponents();
}

}  // namespace game
