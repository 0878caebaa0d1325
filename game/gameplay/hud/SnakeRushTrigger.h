#pragma once
// Rush waves: when the player's snake grows to a rush level, the objects of that level
// (as a rule more computer-driven snakes) are switched on, snakes among them too near the
// player are moved away first, "snake_rush" plays and the HUD shows its rush title. Each
// rush level fires once per level, and none once the level has ended.
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class SnakeController;
class SnakeLevelSystem;

// The marker of the HUD's rush title.
class SnakeRushTitle : public platform::Component {};

class SnakeRushTrigger : public platform::Component {
 public:
  static constexpr std::string_view RushSoundId = "snake_rush";

  struct RushLevel {
    int Level = 1;
    std::vector<platform::Ref<platform::SceneObject>> Objects;
    bool Consumed = false;

    static void Describe(platform::serial::Fields<RushLevel>& f);
  };

  platform::Ref<SnakeController> _snakeController;
  platform::Ref<SnakeLevelSystem> _levelSystem;
  std::vector<RushLevel> _rushLevels;
  float _minimumPlayerDistance = 6;
  float _relocationRadius = 10;
  int _relocationAttempts = 8;

  // Handles a growth level change of the player's snake.
  void OnLevelChanged(int level, float milestoneProgress);

  static void Describe(platform::serial::Fields<SnakeRushTrigger>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  void FindPlayerSnake();
  void Subscribe();
  void StartRush(RushLevel& rush);
  void StopActiveRush();
  platform::Routine RushRoutine(RushLevel* rush);
  void SwitchObjects(RushLevel& rush, bool on);
  void MoveAwayFromPlayer(SnakeController& snake);

  platform::RoutineHandle _rushRoutine;
  RushLevel* _currentRush = nullptr;
  platform::Connection _levelChanged;
  std::vector<SnakeController*> _snakesBuffer;  // reused while switching a rush on
};

}  // namespace game
