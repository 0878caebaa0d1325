#pragma once
// Objects the tutorials switch on and off, and the kinds of step that need no overlay.
// Steps find ActivableTutorialObjects by name among all loaded scenes, inactive included.
#include <string>
#include <vector>

#include "game/meta/tutorial/TutorialSystem.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace game {

class SnakeController;
class TutorialDialog;
class WinMenu;

// Pauses the level being played while a tutorial holds the player: the player, the rivals
// and the countdown. Release gives back only what Take stopped; the player and the
// countdown only to that same level while it still plays (a level won or lost meanwhile
// keeps them as its end left them), the rivals always, as a level's end leaves them running.
class LevelHold {
 public:
  void Take();
  void Release();

 private:
  platform::Ref<platform::Component> _level;
  bool _player = false;
  bool _countdown = false;
  std::vector<platform::Ref<SnakeController>> _rivals;
};

class IActivableTutorialObject {
 public:
  virtual ~IActivableTutorialObject() = default;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual const std::string& GetName() const = 0;
};

class ActivableTutorialObject : public platform::Component, public IActivableTutorialObject {
 public:
  bool _playAnimation = false;
  void Activate() override;
  void Deactivate() override;
  const std::string& GetName() const override;
  static void Describe(platform::serial::Fields<ActivableTutorialObject>& f);
};

// Every ActivableTutorialObject named in `names`, in any loaded scene.
void SetTutorialObjectsActive(const std::vector<std::string>& names, bool active);

class ActivableObjectTutorialStep : public TutorialStep {
 public:
  std::vector<std::string> objectNames;
  bool stayActivedOnExit = false;
  std::vector<platform::Ref<TutorialCondition>> exitConditions;
  void Enter() override;
  bool IsCompleted() override;
  void Exit() override;
  static void Describe(platform::serial::Fields<ActivableObjectTutorialStep>& f);
};

class DeactivateObjectsStep : public TutorialStep {
 public:
  std::vector<std::string> objectNames;
  bool IsCompleted() override { return true; }
  void Exit() override;
  static void Describe(platform::serial::Fields<DeactivateObjectsStep>& f);
};

// Done `seconds` of game time after each Enter.
class WaitSecondsTutorialStep : public TutorialStep {
 public:
  float seconds = 0;
  void Enter() override;
  bool IsCompleted() override { return _completed; }
  void Exit() override;
  static void Describe(platform::serial::Fields<WaitSecondsTutorialStep>& f);

 private:
  platform::Routine Wait();
  platform::RoutineHandle _wait;
  bool _completed = false;
};

// Holds the win panel's way back to the menu until the panel's "show" state and its coin
// count-out have ended (or the panel is gone).
class WaitWinMenuAnimateThemeStep : public TutorialStep {
 public:
  void Enter() override;
  bool IsCompleted() override;
  void Exit() override;

 private:
  platform::Ref<WinMenu> _winMenu;
};

// Shows the dialog "TutorialDialog" with a text of the "TUTO" sheet; done once the player
// closed it. Unless trainCanBeMoved, the player stands still while it shows.
class DialogTutorialStep : public TutorialStep {
 public:
  static constexpr std::string_view DIALOG = "TutorialDialog";
  std::string localizationKey;
  bool trainCanBeMoved = false;
  void Enter() override;
  bool IsCompleted() override { return _completed; }
  void Exit() override;
  static void Describe(platform::serial::Fields<DialogTutorialStep>& f);

 private:
  platform::Ref<TutorialDialog> _dialog;
  bool _completed = false;
  LevelHold _hold;
};

// Points at the active object named `target` (a rect holding a button); done at its tap.
class UIPointerStep : public TutorialStep {
 public:
  std::string target;
  bool trainCanBeMoved = false;
  void Enter() override;
  bool IsCompleted() override { return _completed; }
  void Exit() override;
  static void Describe(platform::serial::Fields<UIPointerStep>& f);

 private:
  bool _completed = false;
  LevelHold _hold;
};

class ShowHighlightTutorialStep : public TutorialStep {
 public:
  std::string target;
  void Enter() override;
  bool IsCompleted() override { return true; }
  static void Describe(platform::serial::Fields<ShowHighlightTutorialStep>& f);
};

class ShowHighlightWorldPointStep : public TutorialStep {
 public:
  platform::Vec3 target{0};
  void Enter() override;
  bool IsCompleted() override { return true; }
  static void Describe(platform::serial::Fields<ShowHighlightWorldPointStep>& f);
};

class HideHighlightTutorialStep : public TutorialStep {
 public:
  bool IsCompleted() override { return true; }
  void Exit() override;
};

// StopTrain holds the level as the steps above do, until a later SetTrainStopped without
// StopTrain gives back what the hold took.
class SetTrainStopped : public TutorialStep {
 public:
  bool StopTrain = true;
  void Enter() override;
  bool IsCompleted() override { return true; }
  static void Describe(platform::serial::Fields<SetTrainStopped>& f);
};

void RegisterTutorialSteps();

}  // namespace game
