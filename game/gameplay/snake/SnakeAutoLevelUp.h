#pragma once
// Makes a snake grow by itself: one level after each random wait on the engine's clock
// (so it keeps growing while the level's countdown is paused). Level designers put it on
// computer-driven snakes.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class SnakeLevelSystem;

class SnakeAutoLevelUp : public platform::Component {
 public:
  float _minimumIntervalSeconds = 5;
  float _maximumIntervalSeconds = 10;
  // The growth system on the same object when content sets none.
  platform::Ref<SnakeLevelSystem> _snakeLevelSystem;

  bool IsRunning() const;
  static void Describe(platform::serial::Fields<SnakeAutoLevelUp>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Routine AutoLevel();
  float NextWait() const;

  platform::RoutineHandle _autoLevelRoutine;
};

}  // namespace game
