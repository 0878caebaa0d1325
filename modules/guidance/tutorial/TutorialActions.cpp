/*
 * Gives the state-machine tutorials their actions: input filtering, sounds, progress, step reports
 * and the ending. On entry an action looks up the controller on its machine's object, works
 * through it and calls Finish so that the machine can go on, even when the controller or a service
 * is absent. The filter outlasts its state: its callbacks stay on the input module and send events
 * to the machine until UnfilterInput or the end of the tutorial clears them.
 */
#include "modules/guidance/tutorial/TutorialActions.h"

#include <memory>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "modules/guidance/tutorial/TutorialController.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/fsm/StateMachine.h"

namespace modules::Core::Tutorial {

TutorialController* TutorialAction::Controller() {
  TutorialController* controller = Owner().GetComponent<TutorialController>();
  if (!controller) platform::Log::Error("State machine '" + Owner().Path() + "': no tutorial controller on its object");
  return controller;
}

void FilterInput::Describe(platform::serial::Fields<FilterInput>& f) {
  f.Base<TutorialAction>();
  f("clickableObject", &FilterInput::clickableObject)("clickableWithoutCallbackObjects",
                                                      &FilterInput::clickableWithoutCallbackObjects);
}

void FilterInput::Reset() {
  // The locked name is the default, so a filter whose object was not set blocks touches instead of
  // letting them all through.
  clickableObject = std::string(framework::FilteredInputModule::LOCKED_NAME);
  clickableWithoutCallbackObjects = {};
}

void FilterInput::OnEnter() {
  TutorialController* controller = Controller();
  framework::FilteredInputModule* module = controller ? controller->InputModule() : nullptr;
  if (module) {
    module->clickableObject = Get(clickableObject);
    module->clickableWithoutCallbackObjects = Get(clickableWithoutCallbackObjects);
    // The callbacks stay on the input module after this state ends and may outlive the machine,
    // hence the reference that is checked on each touch.
    platform::Ref<platform::fsm::StateMachine> machine(&Fsm());
    module->onTouchUnhandled = [machine] {
      if (platform::fsm::StateMachine* m = machine.Get()) m->SendEvent(TOUCH_UNHANDLED);
    };
    module->onTouchHandled = [machine] {
      if (platform::fsm::StateMachine* m = machine.Get()) m->SendEvent(TOUCH_HANDLED);
    };
  } else if (controller) {
    platform::Log::Error("State machine '" + Owner().Path() + "': no input filter to set");
  }
  Finish();
}

void UnfilterInput::OnEnter() {
  if (TutorialController* controller = Controller()) controller->UnfilterInput();
  Finish();
}

void FinishTutorial::OnEnter() {
  _tutorialController = Controller();
  // Finish comes first because the finish callback may stop the machine. If it makes the machine
  // leave the state, OnExit clears the stored controller and DoFinishTutorial looks it up again.
  Finish();
  DoFinishTutorial();
}

void FinishTutorial::DoFinishTutorial() {
  if (TutorialController* controller = _tutorialController ? _tutorialController : Controller()) {
    controller->UnfilterInput();
    if (controller->userModel) {
      controller->userModel->isTutorialRunning = false;
      controller->userModel->currentTutorialId.clear();
    }
    controller->TrackTutorialCompletion();
  }
  // Called through a copy: the callback may lead to enabling the tutorial again, which assigns
  // _finishCallback while it still runs.
  if (OnTutorialFinished callback = _finishCallback) callback();
}

void PlaySound::Describe(platform::serial::Fields<PlaySound>& f) {
  f.Base<TutorialAction>();
  f("soundName", &PlaySound::soundName);
}

void PlaySound::Inject(platform::di::Container& container) {
  soundService = container.TryResolve<framework::Audio::ISoundService>();
}

void PlaySound::OnEnter() {
  if (soundService) soundService->PlaySound(Get(soundName));
  else platform::Log::Error("State machine '" + Owner().Path() + "': no sound service to play '" + Get(soundName) + "'");
  Finish();
}

void SetTutorialProgress::Describe(platform::serial::Fields<SetTutorialProgress>& f) {
  f.Base<TutorialAction>();
  f("progressLevel", &SetTutorialProgress::progressLevel);
}

void SetTutorialProgress::OnEnter() {
  if (TutorialController* controller = Controller()) controller->SetProgress(progressLevel);
  Finish();
}

void TrackTutorialStep::Describe(platform::serial::Fields<TrackTutorialStep>& f) {
  f.Base<TutorialAction>();
  f("tutorialStep", &TrackTutorialStep::tutorialStep);
}

void TrackTutorialStep::OnEnter() {
  TutorialController* controller = Controller();
  if (!controller) {
    Finish();
    return;
  }
  // With step 1 reported and tutorialStep 3, this sends 2 and 3 and stores 3. Without an entry the
  // level is -1, so reporting begins at step 0.
  const int reported = controller->GetTrackingProgress();
  if (reported < tutorialStep) {
    // The level rises even without a provider, and one store call covers the whole range.
    if (controller->analyticsProvider)
      for (int step = reported + 1; step <= tutorialStep; ++step)
        controller->analyticsProvider->SendEvent(std::make_shared<framework::DesignEvent>(
            std::to_string(step), std::map<std::string, std::string>{},
            std::vector<std::string>{"Tutorial", controller->tutorialId}, 0.0f));
    controller->SetTrackingProgress(tutorialStep);
  }
  Finish();
}

void ResumableTutorialStep::Describe(platform::serial::Fields<ResumableTutorialStep>& f) {
  f.Base<TutorialAction>();
  f("tutorialStep", &ResumableTutorialStep::tutorialStep);
}

}  // namespace modules::Core::Tutorial
