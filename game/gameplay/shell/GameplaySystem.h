#pragma once
// Runs one level from start to end: has the runner build it, plays the start sequence,
// counts collected elements against the objectives, decides the win, ends the level on a
// loss and hands over to the HUD's win and lose menus. Lives in the level scene. The
// level's parts below it reach it through its face, ILevelRun; it drives the HUD above it
// through the HUD's faces (game/core/ILevelHud.h).
#include <memory>
#include <string>
#include <vector>

#include "game/core/ILevelHud.h"
#include "game/core/ILevelRun.h"
#include "game/core/LevelModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class GameplayUI;
class IPlayerController;
class LevelRunner;

class GameplaySystem : public platform::Component, public ILevelRun {
 public:
  static constexpr int LevelStarsAchieved = 3;

  enum class LevelState { Idle, StartSequence, Running, Ending, Won, Lost };

  static GameplaySystem* Instance();

  platform::Ref<IObjectivesView> _objectivesWidget;
  platform::Ref<ILevelHud> _gameplayUI;
  platform::Ref<platform::SceneObject> _joystickCanvas;
  float _trainIntroDistance = 10;
  platform::Ref<platform::Transform> _startLevelTitle;
  platform::Ref<IJoystickSwitch> _joystickPositionBehaviour;

  ILevelHud* Hud() const override { return _gameplayUI.Get(); }
  // The HUD as its own type, for the layers above the level run (the HUD's own code, tests).
  template <class Ui = GameplayUI>
  Ui* UI() const {
    return dynamic_cast<Ui*>(_gameplayUI.Get());
  }
  game::LevelRunner* LevelRunner();
  const LevelModel* GetLevelModel() override;
  const std::vector<ObjectiveModel>& Objectives() const override { return _objectives; }
  IPlayerController* Player() const override { return _player.Get(); }
  platform::Component& RoutineHost() override { return *this; }
  LevelState State() const { return _state; }
  bool LevelCompleted() const { return _levelCompleted; }

  // Builds and starts a level. A level that cannot be built is logged and leads back to
  // the menu (or lifts the curtain when there is no shell); false then.
  bool RunLevelInRunner(int level);
  void StartLevel();
  void AddObjective(const ObjectiveModel& objectiveModel);
  void StartElementCollecting(int element) override;
  void ElementArrived(int element) override;
  void AddPendingCoins(int amount) override;
  void AddPendingRailwayExpress(int amount);
  // Where a collected element's icon flies; none before a level has been started.
  platform::Transform* IsTargetElement(int element) override;
  void EndWithCause(eLOSE_CAUSE loseCause) override;
  bool IsPlaying() const override { return _state == LevelState::StartSequence || _state == LevelState::Running; }
  void ContinuePlayingLevel();
  void LoseItems();
  void Pause();
  void PauseGameplay();
  void ResumeGameplay();
  void EnableJoystick();
  void DisableJoystick();
  void SetJoystickInteractive(bool interactive);
  static std::string GetCurrentGoal();
  void SendGoalEvent();

  static void Describe(platform::serial::Fields<GameplaySystem>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  platform::Routine StartSequence();
  platform::Routine EndOfLevelWait(bool won, eLOSE_CAUSE cause, double minimumEndTime);
  void CheckWin();
  void WinContinuation();
  void SetFloatingJoystick(bool enabled);
  void Abandon(int level);

  std::vector<ObjectiveModel> _objectives;
  platform::Ref<game::LevelRunner> _runner;
  platform::Ref<IPlayerController> _player;
  bool _levelCompleted = false;
  bool _levelStarted = false;
  LevelState _state = LevelState::Idle;
  platform::RoutineHandle _startSequence;
};

}  // namespace game
