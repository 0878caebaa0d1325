/*
 * Registers the five train components, the train controller and its companions, under the names by
 * which content refers to them. Each name equals its class name, but it is a separate string, so
 * renaming a class leaves the content name unchanged.
 */
#include "game/meta/train/TrainComponents.h"

#include "game/meta/train/TrainController.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/train/TrainLevelUpProgressBar.h"
#include "game/meta/train/TrainVondleVisual.h"
#include "game/meta/train/WagonController.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/serial/Serial.h"

namespace game {

void RegisterTrainComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TrainController>("TrainController");
  ComponentRegistry::Register<TrainLevelSystem>("TrainLevelSystem");
  ComponentRegistry::Register<TrainLevelUpProgressBar>("TrainLevelUpProgressBar");
  ComponentRegistry::Register<TrainVondleVisual>("TrainVondleVisual");
  ComponentRegistry::Register<WagonController>("WagonController");
}

}  // namespace game
