/*
 * Runs one tutorial on a state machine and guards its progress. Enable scans the states for a
 * start, hooks FinishedByAction into the finish actions it reaches and starts the machine; from
 * then on the actions call back for progress, tracking and input. The run ends through a finish
 * action, Disable or SkipTutorial. Progress reads combine the stored entry with _sentLevels, which
 * DoSetProgress fills before each call and a failed reply empties again.
 */
#include "modules/guidance/tutorial/TutorialController.h"

#include <algorithm>
#include <vector>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "modules/guidance/tutorial/TutorialActions.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/ui/EventSystem.h"

namespace modules::Core::Tutorial {

using platform::fsm::FsmState;
using platform::fsm::StateMachine;

namespace {

// A resumable step that may be started from, given the earliest one found so far.
ResumableTutorialStep* PassingStep(platform::fsm::FsmAction* action, const ResumableTutorialStep* earliest) {
  // ShouldResume is asked before the step numbers are compared, and an equal number does not pass:
  // after step 3, a step 2 is accepted, a second 3 or a 4 is not.
  auto* step = dynamic_cast<ResumableTutorialStep*>(action);
  if (!step || !step->ShouldResume()) return nullptr;
  return !earliest || step->tutorialStep < earliest->tutorialStep ? step : nullptr;
}

}  // namespace

void TutorialController::Describe(platform::serial::Fields<TutorialController>& f) {
  f("fsm", &TutorialController::fsm)("tutorialId", &TutorialController::tutorialId);
}

void TutorialController::Inject(platform::di::Container& container) {
  // Each service may be missing; the code that uses one checks it first.
  userModel = container.TryResolve<framework::UserModel>();
  analyticsProvider = container.TryResolve<framework::IAnalyticsProvider>();
  progressStore = container.TryResolve<ITutorialProgressStore>();
  _gameSettings = container.TryResolve<framework::GameSettings>();
}

bool TutorialController::IsDebugBuild() const { return platform::Application::IsDebugBuild(); }

framework::FilteredInputModule* TutorialController::InputModule() {
  // The module is looked up again once the referenced one is gone, for example after a scene
  // change.
  if (!inputModule.Get())
    if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
      inputModule = dynamic_cast<framework::FilteredInputModule*>(events->CurrentInputModule());
  return inputModule.Get();
}

void TutorialController::UnfilterInput() {
  framework::FilteredInputModule* module = InputModule();
  if (!module) return;
  module->clickableObject.reset();
  module->clickableWithoutCallbackObjects.reset();
  module->onTouchUnhandled = nullptr;
  module->onTouchHandled = nullptr;
}

bool TutorialController::CanBeEnabled() {
  if (!fsm.Get()) return false;
  // The settings switch counts in debug builds alone; a release build ignores it.
  if (IsDebugBuild() && _gameSettings && _gameSettings->TUTORIAL_DISABLED) return false;
  for (const auto& component : Owner().Components())
    if (auto* condition = dynamic_cast<ITutorialCondition*>(component.get())) {
      if (!condition->CanEnableTutorial()) return false;
      break;  // the object's condition is its first one
    }
  return GetProgress() != COMPLETED_PROGRESS_LEVEL;
}

void TutorialController::Enable() {
  if (isRunning) return;
  StateMachine* machine = fsm.Get();
  if (!machine) {
    platform::Log::Error("Tutorial '" + tutorialId + "' has no state machine");
    return;
  }
  // The scan goes through all states even after a match, because a later match replaces an earlier
  // one and finish actions further on still need their callback.
  FsmState* start = nullptr;
  const ResumableTutorialStep* earliest = nullptr;
  for (auto& owned : machine->states) {
    FsmState& state = *owned;
    if (state.actions.empty()) {
      start = &state;
      // An empty state resets the comparison: after a step 3 and then an empty state, a step 7
      // passes again.
      earliest = nullptr;
      continue;
    }
    // Kept apart from earliest until the whole state has passed, so a state rejected halfway
    // leaves the start and the earliest step as they were.
    const ResumableTutorialStep* last = nullptr;
    bool allPassed = true;
    for (auto& action : state.actions) {
      // Reached when the actions ahead of it in the state have passed. A finish action gets its
      // callback here but rules its state out as a start.
      if (auto* finish = dynamic_cast<FinishTutorial*>(action.get())) {
        platform::Ref<TutorialController> self(this);
        finish->SetFinishCallback([self] {
          if (TutorialController* controller = self.Get()) controller->FinishedByAction();
        });
        allPassed = false;
        break;
      }
      if (const ResumableTutorialStep* step = PassingStep(action.get(), earliest)) {
        last = step;
        continue;
      }
      allPassed = false;
      break;
    }
    if (allPassed) {
      start = &state;
      earliest = last;
    }
  }

  if (start) {
    // Set before Start, which may run through several states and even finish the tutorial before
    // it returns; set afterwards, these values would mark an ended tutorial as running.
    isRunning = true;
    if (userModel) {
      userModel->isTutorialRunning = true;
      userModel->currentTutorialId = tutorialId;
    }
    machine->SetEnabled(true);
    machine->Start(*start);
    return;
  }
  // Nothing to start from: the tutorial counts as done.
  if (SetProgress(COMPLETED_PROGRESS_LEVEL)) TrackTutorialCompletion();
  // isRunning was not set on this path, so the callback alone tells the caller that the tutorial
  // is over.
  if (OnTutorialFinished callback = finishCallback) callback();
}

void TutorialController::FinishedByAction() {
  if (StateMachine* machine = fsm.Get()) {
    // The machine is stopped and isRunning cleared before the callback, so the callback may call
    // Enable again without being turned away as already running.
    machine->Stop();
    machine->SetEnabled(false);
  }
  isRunning = false;
  if (OnTutorialFinished callback = finishCallback) callback();
}

void TutorialController::Disable() {
  isRunning = false;
  // The profile is cleared only if it names this tutorial, so disabling one leaves the mark of
  // another that is running. Neither the progress nor finishCallback is touched.
  if (userModel && userModel->currentTutorialId == tutorialId) {
    userModel->isTutorialRunning = false;
    userModel->currentTutorialId.clear();
  }
  if (StateMachine* machine = fsm.Get()) {
    machine->Stop();
    machine->SetEnabled(false);
  }
}

int TutorialController::LevelOf(const std::string& id) const {
  // An entry of 1 with a sent level of 3 reads as 3; with neither a store nor a sent level the
  // result is -1.
  int level = progressStore ? progressStore->GetProgressLevel(id) : -1;
  if (auto it = _sentLevels.find(id); it != _sentLevels.end()) level = std::max(level, it->second);
  return level;
}

int TutorialController::GetProgress() const { return LevelOf(progressId()); }
int TutorialController::GetTrackingProgress() const { return LevelOf(trackingProgressId()); }

bool TutorialController::SetProgress(int level) {
  const int current = GetProgress();
  // From 7, level 5 or 7 is refused and 9 is sent; from no entry (-1), 0 is sent. Once completed,
  // nothing is sent.
  if (current == COMPLETED_PROGRESS_LEVEL) return false;
  if (level != COMPLETED_PROGRESS_LEVEL && current >= level) return false;
  DoSetProgress(level, progressId());
  return true;
}

bool TutorialController::SetTrackingProgress(int level) {
  if (GetTrackingProgress() >= level) return false;
  DoSetProgress(level, trackingProgressId());
  return true;
}

void TutorialController::DoSetProgress(int level, const std::string& id) {
  if (!progressStore) {
    platform::Log::Error("Tutorial '" + tutorialId + "': no progress store; '" + id + "' stays as it is");
    return;
  }
  // Recorded before the call, so a failure reported from inside SendProgress already finds the
  // level to forget. The maximum keeps a higher level sent earlier.
  int& sent = _sentLevels[id];
  sent = std::max(sent, level);
  platform::Ref<TutorialController> self(this);
  // A failure erases the level only if it is still the one this call sent: when 3 fails after 5
  // went out, 5 stays. The reply may also come after the controller is gone.
  progressStore->SendProgress(id, level, [self, id, level] {
    TutorialController* controller = self.Get();
    if (!controller) return;
    // Forgotten, so the next step or enabling sends again.
    if (auto it = controller->_sentLevels.find(id); it != controller->_sentLevels.end() && it->second == level)
      controller->_sentLevels.erase(it);
  });
}

void TutorialController::TrackTutorialCompletion() {
  if (analyticsProvider) analyticsProvider->SendEvent(std::make_shared<framework::TutorialCompletionEvent>(tutorialId));
}

void TutorialController::SkipTutorial() {
  StateMachine* machine = fsm.Get();
  if (!machine) return;
  // The search ends before any step is skipped, so SkipTutorialStep cannot change the ShouldResume
  // answers it relies on.
  const ResumableTutorialStep* earliest = nullptr;
  FinishTutorial* finish = nullptr;
  for (auto& state : machine->states)
    for (auto& action : state->actions) {
      if (const ResumableTutorialStep* step = PassingStep(action.get(), earliest)) {
        earliest = step;
        // One match settles a state; the search moves on to the next state, not to the next
        // action.
        break;
      }
      if (!finish) finish = dynamic_cast<FinishTutorial*>(action.get());
    }
  // Without a resume point every step is skipped: the whole tutorial is.
  for (auto& state : machine->states)
    for (auto& action : state->actions)
      if (auto* step = dynamic_cast<ResumableTutorialStep*>(action.get()))
        if (!earliest || step->tutorialStep >= earliest->tutorialStep) step->SkipTutorialStep();
  // Called directly, without entering its state; it clears the filter and profile, reports the
  // completion and runs the callback that Enable set.
  if (finish) {
    finish->DoFinishTutorial();
    return;
  }
  // A machine without a finish action ends as one with it would.
  UnfilterInput();
  if (userModel) {
    userModel->isTutorialRunning = false;
    userModel->currentTutorialId.clear();
  }
  TrackTutorialCompletion();
  FinishedByAction();
}

}  // namespace modules::Core::Tutorial
