#pragma once
// The state-machine tutorials' actions. Their controller is the TutorialController on the
// machine's object; without one they log and finish.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/audio/ISoundService.h"
#include "platform/fsm/FsmAction.h"

namespace modules::Core::Tutorial {

class TutorialController;

class TutorialAction : public platform::fsm::FsmAction {
 public:
  static void Describe(platform::serial::Fields<TutorialAction>&) {}

 protected:
  // The controller, or nullptr after logging that there is none.
  TutorialController* Controller();
};

// Lets touches reach only the named object (and those of the list, without the handled
// callback); the machine hears "OnTouchHandled" and "OnTouchUnhandled".
class FilterInput : public TutorialAction {
 public:
  static constexpr const char* TOUCH_HANDLED = "OnTouchHandled";
  static constexpr const char* TOUCH_UNHANDLED = "OnTouchUnhandled";

  FilterInput() { Reset(); }
  platform::fsm::FsmVar<std::string> clickableObject;
  platform::fsm::FsmVar<std::vector<std::string>> clickableWithoutCallbackObjects;

  static void Describe(platform::serial::Fields<FilterInput>& f);
  void OnEnter() override;
  // A name no object bears, and no list.
  void Reset() override;
};

class UnfilterInput : public TutorialAction {
 public:
  static void Describe(platform::serial::Fields<UnfilterInput>& f) { f.Base<TutorialAction>(); }
  void OnEnter() override;
};

// Ends the tutorial on entering its state.
class FinishTutorial : public TutorialAction {
 public:
  using OnTutorialFinished = std::function<void()>;

  static void Describe(platform::serial::Fields<FinishTutorial>& f) { f.Base<TutorialAction>(); }
  void SetFinishCallback(OnTutorialFinished callback) { _finishCallback = std::move(callback); }
  void OnEnter() override;
  void OnExit() override { _tutorialController = nullptr; }
  // Clears the input filter and the profile's running tutorial, reports the completion,
  // then calls the finish callback.
  virtual void DoFinishTutorial();

 protected:
  TutorialController* _tutorialController = nullptr;  // while the state is active
  OnTutorialFinished _finishCallback;
};

// Plays a sound effect by name.
class PlaySound : public TutorialAction {
 public:
  platform::fsm::FsmVar<std::string> soundName;
  std::shared_ptr<framework::Audio::ISoundService> soundService;  // injected

  static void Describe(platform::serial::Fields<PlaySound>& f);
  void Inject(platform::di::Container& container) override;
  void OnEnter() override;
  void Reset() override { soundName = {}; }
};

class SetTutorialProgress : public TutorialAction {
 public:
  int progressLevel = 0;
  static void Describe(platform::serial::Fields<SetTutorialProgress>& f);
  void OnEnter() override;
  void Reset() override { progressLevel = 0; }
};

// Reports every step after the last one reported, up to tutorialStep, once.
class TrackTutorialStep : public TutorialAction {
 public:
  int tutorialStep = 0;
  static void Describe(platform::serial::Fields<TrackTutorialStep>& f);
  void OnEnter() override;
  void Reset() override { tutorialStep = 0; }
};

// A resume point; tutorials that derive their own steps say when to resume there.
class ResumableTutorialStep : public TutorialAction {
 public:
  int tutorialStep = -1;
  static void Describe(platform::serial::Fields<ResumableTutorialStep>& f);
  void OnEnter() override { Finish(); }
  void Reset() override { tutorialStep = -1; }
  virtual bool ShouldResume() { return false; }
  virtual void SkipTutorialStep() {}
};

}  // namespace modules::Core::Tutorial
