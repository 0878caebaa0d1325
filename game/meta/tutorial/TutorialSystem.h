#pragma once
// The game's own guided tutorial. Each tutorial is a TutorialController among the
// children of the game-wide TutorialSystem: it starts on the first frame at which all its
// show-conditions hold, then runs its steps one after the other (enter, wait until the
// step reports completion, exit) and is completed when its last step has exited. The
// shell initializes the system when it starts and ticks it every frame. Completion lives
// in memory only.
#include <vector>

#include "game/core/IGameTutorial.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class TutorialCondition : public platform::Component {
 public:
  virtual bool IsMet() = 0;
};

class TutorialStep : public platform::Component {
 public:
  virtual void Enter() {}
  virtual bool IsCompleted() = 0;
  virtual void Exit() {}
};

class TutorialController : public platform::Component {
 public:
  std::vector<platform::Ref<TutorialCondition>> showConditions;
  std::vector<platform::Ref<TutorialStep>> steps;

  bool Showing() const { return _showing; }
  bool IsCompleted() const { return _completed; }
  int CurrentStepIndex() const { return _currentStepIndex; }

  // A step entered in this tick is first asked in the next one, so a tutorial moves at
  // most one step per frame.
  void Tick(float deltaTime);
  // Ends the tutorial where it stands; the running step is not exited.
  void Complete();

  static void Describe(platform::serial::Fields<TutorialController>& f);

 private:
  // Asked in order; the first false ends the check. Without conditions, never met.
  bool AreShowConditionsMet() const;
  void Advance();

  bool _showing = false;
  bool _completed = false;
  int _currentStepIndex = 0;
};

class TutorialSystem : public platform::Component, public IGameTutorial {
 public:
  // The instance; else the first one among the loaded objects; else none.
  static TutorialSystem* Instance();

  // Collects the active tutorials on this object and its descendants, in hierarchy order.
  void Initialize() override;
  // Ticks every collected tutorial in collection order; nothing before Initialize.
  void Tick(float deltaTime) override;
  bool IsTutorialRunning() const;
  void Dispose() { _tutorials.clear(); }
  bool IsInitialized() const { return _initialized; }
  size_t TutorialCount() const { return _tutorials.size(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::vector<platform::Ref<TutorialController>> _tutorials;
  bool _initialized = false;
};

// Registers the tutorial components for content.
void RegisterTutorialComponents();

}  // namespace game
