#pragma once
// The menu's look for a hard next level. The service reads the difficulty of the player's
// current level one frame after the scene starts and tells every difficulty listener of the
// loaded scenes (inactive ones too) whether it is hard or normal; what each listener
// switches is authored in the scene.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Animator;
class Renderer;
class SceneObject;
}  // namespace platform

namespace game {

class IMainMenuLevelDifficultyEventsListener {
 public:
  virtual ~IMainMenuLevelDifficultyEventsListener() = default;
  virtual void OnHardLevelDifficulty() = 0;
  virtual void OnNormalLevelDifficulty() = 0;
};

class MainMenuLevelDifficultyEventsListenerBase : public platform::Component,
                                                   public IMainMenuLevelDifficultyEventsListener {};

class ActivateObjectsMainMenuLevelDifficultyEventsListener : public MainMenuLevelDifficultyEventsListenerBase {
 public:
  std::vector<platform::Ref<platform::SceneObject>> _objectsToDeactivate;
  std::vector<platform::Ref<platform::SceneObject>> _objectsToActivate;
  void OnHardLevelDifficulty() override;
  void OnNormalLevelDifficulty() override {}
  static void Describe(platform::serial::Fields<ActivateObjectsMainMenuLevelDifficultyEventsListener>& f);
};

// Renderers here carry one material: the first of the list is the one used.
class MaterialChangeLevelDifficultyEventsListener : public MainMenuLevelDifficultyEventsListenerBase {
 public:
  platform::Ref<platform::Renderer> _renderer;
  std::vector<std::string> _hardLevelMaterials;
  void OnHardLevelDifficulty() override;
  void OnNormalLevelDifficulty() override {}
  static void Describe(platform::serial::Fields<MaterialChangeLevelDifficultyEventsListener>& f);
};

class PlayAnimationLevelDifficultyEventsListener : public MainMenuLevelDifficultyEventsListenerBase {
 public:
  platform::Ref<platform::Animator> _animator;
  std::string _animationToPlay;
  std::vector<std::string> _normalAnimations;
  void OnHardLevelDifficulty() override;
  // One of _normalAnimations at random; none when the list is empty.
  void OnNormalLevelDifficulty() override;
  static void Describe(platform::serial::Fields<PlayAnimationLevelDifficultyEventsListener>& f);
};

class MainMenuLevelDifficultyService : public platform::Component {
 public:
  void FindListeners();
  void TriggerEvents();
  const std::vector<platform::Ref<IMainMenuLevelDifficultyEventsListener>>& Listeners() const { return _listeners; }

  static void Describe(platform::serial::Fields<MainMenuLevelDifficultyService>& f);

 protected:
  void OnStart() override;

 private:
  platform::Routine DetectDifficultyLevel();

  std::vector<platform::Ref<IMainMenuLevelDifficultyEventsListener>> _listeners;
};

}  // namespace game
