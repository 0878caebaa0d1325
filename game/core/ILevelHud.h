#pragma once
// The faces of the HUD that the level run drives: it tells them of the level's start, its
// progress and its end, and they answer with what they show. The HUD, one layer above the
// level run, implements them; the run finds them through its authored references.
#include <vector>

#include "game/core/LevelModel.h"
#include "game/core/LoseCause.h"
#include "platform/engine/Routine.h"

namespace platform {
class Transform;
}

namespace game {

class ILevelHud {
 public:
  virtual ~ILevelHud() = default;
  virtual void InitializeUI() = 0;
  virtual platform::Routine ShowBoosterBanner() = 0;
  virtual void UpdatePendingCoins() = 0;
  virtual void UpdateExpressRailwayCounter() = 0;
  virtual void ShowGrowUp() = 0;
  virtual platform::Transform* TargetForCoins() const = 0;
  // The level's end: the win panel after a win, the lose panel after a loss.
  virtual void ShowWin() = 0;
  virtual void ShowLose(eLOSE_CAUSE cause) = 0;
};

class IObjectivesView {
 public:
  virtual ~IObjectivesView() = default;
  virtual platform::Routine ShowObjectives(std::vector<ObjectiveModel> objectives) = 0;
  virtual platform::Transform* GetTargetForElement(int element) const = 0;
  virtual void UpdateElement(int element) = 0;
};

// The floating joystick: whether it follows the finger.
class IJoystickSwitch {
 public:
  virtual ~IJoystickSwitch() = default;
  virtual void SetEnableJoystick(bool isEnabled) = 0;
};

// The joystick canvas: whether it takes input at all.
class IJoystickInteraction {
 public:
  virtual ~IJoystickInteraction() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

}  // namespace game
