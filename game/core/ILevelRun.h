#pragma once
// The level run's face: how the parts of a level below it (the countdown, the snake, the
// collectables, the boosters) reach the run of the level they are in, without knowing it.
// The level scene's GameplaySystem serves it.
#include <vector>

#include "game/core/LevelModel.h"
#include "game/core/LoseCause.h"

namespace platform {
class Component;
class Transform;
}  // namespace platform

namespace game {

class IPlayerController;
class ILevelHud;

class ILevelRun {
 public:
  // The run of the loaded level scene; none elsewhere.
  static ILevelRun* Current();

  virtual ~ILevelRun() = default;
  // The level's player, once a level has been built.
  virtual IPlayerController* Player() const = 0;
  virtual const LevelModel* GetLevelModel() = 0;
  // A collected element is on its way to the HUD; it counts once it has arrived.
  virtual void StartElementCollecting(int element) = 0;
  virtual void ElementArrived(int element) = 0;
  // Where a collected element's icon flies; none before a level has been started.
  virtual platform::Transform* IsTargetElement(int element) = 0;
  // Ends the level as lost; ignored while the level is not being played.
  virtual void EndWithCause(eLOSE_CAUSE loseCause) = 0;
  // True from the start sequence until the level has been won or lost.
  virtual bool IsPlaying() const = 0;
  virtual ILevelHud* Hud() const = 0;
  // Coins earned in the level, credited when it is won; a stand-in run keeps none.
  virtual void AddPendingCoins(int) {}
  // The running level's objectives, with what each still needs; none outside a level.
  virtual const std::vector<ObjectiveModel>& Objectives() const {
    static const std::vector<ObjectiveModel> none;
    return none;
  }
  // The component that hosts routines of the level's parts; they end with the level.
  virtual platform::Component& RoutineHost() = 0;
};

}  // namespace game
