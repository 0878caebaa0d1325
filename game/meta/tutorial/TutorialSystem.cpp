/*
 * Runs tutorials by polling: the system hands each tick to the controllers it collected, and a
 * controller either tests its start conditions or asks its current step whether it is done. Two
 * flags and a step index hold a controller's progress, and once completed it ignores further
 * ticks. Initialize must come before the first useful tick, since it builds the list that ticking
 * and the running query both walk.
 */
#include "game/meta/tutorial/TutorialSystem.h"

#include "game/meta/tutorial/TutorialConditions.h"
#include "game/meta/tutorial/TutorialSteps.h"

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void TutorialController::Describe(platform::serial::Fields<TutorialController>& f) {
  f("showConditions", &TutorialController::showConditions);
  f("steps", &TutorialController::steps);
}

// Null entries are skipped, so a list holding nothing but nulls counts as met, unlike an empty
// list.
bool TutorialController::AreShowConditionsMet() const {
  if (showConditions.empty()) return false;
  for (const auto& condition : showConditions) {
    TutorialCondition* c = condition.Get();
    if (c && !c->IsMet()) return false;
  }
  return true;
}

void TutorialController::Tick(float) {
  if (_completed) return;
  if (_showing) {
    TutorialStep* step = _currentStepIndex < static_cast<int>(steps.size()) ? steps[_currentStepIndex].Get() : nullptr;
    // A step that is gone cannot report: it counts as done.
    if (!step || step->IsCompleted()) Advance();
    return;
  }
  if (steps.empty() || !AreShowConditionsMet()) return;
  _currentStepIndex = 0;
  // Set before the first Enter, so a step that asks whether a tutorial is running already gets
  // yes.
  _showing = true;
  platform::Log::Info("Tutorial '" + Owner().Name() + "' starts");
  if (TutorialStep* first = steps[0].Get()) first->Enter();
}

// With three steps the index goes 0, 1, 2 and ends at 3, where the tutorial completes. A null step
// is not entered, and the next tick moves past it, so it costs one frame.
void TutorialController::Advance() {
  if (TutorialStep* step = steps[_currentStepIndex].Get()) step->Exit();
  ++_currentStepIndex;
  if (_currentStepIndex < static_cast<int>(steps.size())) {
    if (TutorialStep* next = steps[_currentStepIndex].Get()) next->Enter();
    return;
  }
  _showing = false;
  _completed = true;
}

// The step index is left as it was, so it still tells where the tutorial ended.
void TutorialController::Complete() {
  _showing = false;
  _completed = true;
}

TutorialSystem* TutorialSystem::Instance() {
  if (TutorialSystem* known = platform::Instance<TutorialSystem>::Get()) return known;
  return platform::Engine::Get().FindObjectOfType<TutorialSystem>();
}

void TutorialSystem::OnCreated() {
  // The game-wide tutorial service is offered only if the claim succeeds, so a second system does
  // not replace the first one there.
  if (platform::Instance<TutorialSystem>::Claim(*this, true)) platform::Instance<IGameTutorial>::Serve(*this);
}

void TutorialSystem::OnDestroyed() {
  platform::Instance<IGameTutorial>::Release(*this);
  platform::Instance<TutorialSystem>::Release(*this);
}

void TutorialSystem::Initialize() {
  std::vector<TutorialController*> found;
  Owner().GetComponentsInChildren<TutorialController>(found);
  // Replaces the old list, so calling this again does not tick a tutorial twice. Controllers
  // destroyed later resolve to null and are skipped.
  _tutorials.assign(found.begin(), found.end());
  _initialized = true;
}

void TutorialSystem::Tick(float deltaTime) {
  if (!_initialized) return;
  for (const auto& tutorial : _tutorials)
    if (TutorialController* t = tutorial.Get()) t->Tick(deltaTime);
}

bool TutorialSystem::IsTutorialRunning() const {
  for (const auto& tutorial : _tutorials)
    if (const TutorialController* t = tutorial.Get(); t && t->Showing() && !t->IsCompleted()) return true;
  return false;
}

void RegisterTutorialComponents() {
  platform::ComponentRegistry::Register<TutorialSystem>("TutorialSystem");
  platform::ComponentRegistry::Register<TutorialController>("TutorialController");
  RegisterTutorialConditions();
  RegisterTutorialSteps();
}

}  // namespace game
