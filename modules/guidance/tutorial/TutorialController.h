#pragma once
// A state-machine tutorial: one scene component per tutorial drives one state machine.
// Its progress is the player's progress entry "tutorial_" + id on the server (100000:
// completed), and "tutorial_track_" + id holds the last step reported to analytics.
//
// Enable picks the state to start from: the last state without actions, or the last state
// all of whose actions are resumable steps that ask to resume, each earlier than the one
// before; a state that starts with a FinishTutorial gets the tutorial's finish handling.
// Without such a state the tutorial counts as done. The finish handling stops and
// disables the machine and calls finishCallback.
//
// Progress only grows and 100000 is final. A raised level counts from the moment its call
// is sent: until the reply updates the entry, the controller reads the higher of the
// entry and what it sent, so a step is reported once even across a pending reply; a call
// that fails forgets what it sent, so the next step or enabling sends again.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "modules/guidance/tutorial/ITutorialProgressStore.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/fsm/StateMachine.h"
#include "platform/serial/Serial.h"

namespace modules::Core::Tutorial {

// On the tutorial's object: may veto enabling.
class ITutorialCondition {
 public:
  virtual ~ITutorialCondition() = default;
  virtual bool CanEnableTutorial() = 0;
};

class TutorialController : public platform::Component, public platform::di::IInjectable {
 public:
  using OnTutorialFinished = std::function<void()>;
  static constexpr int COMPLETED_PROGRESS_LEVEL = 100000;
  static constexpr const char* PROGRESS_PREFIX = "tutorial_";
  static constexpr const char* TRACKING_PREFIX = "tutorial_track_";

  // ---- settings ----
  platform::Ref<platform::fsm::StateMachine> fsm;
  std::string tutorialId;

  // ---- injected ----
  std::shared_ptr<framework::UserModel> userModel;
  std::shared_ptr<framework::IAnalyticsProvider> analyticsProvider;
  std::shared_ptr<ITutorialProgressStore> progressStore;
  std::shared_ptr<framework::GameSettings> _gameSettings;
  // The UI input filter: the one bound, else the current event system's.
  platform::Ref<framework::FilteredInputModule> inputModule;

  bool isRunning = false;
  OnTutorialFinished finishCallback;

  static void Describe(platform::serial::Fields<TutorialController>& f);
  void Inject(platform::di::Container& container) override;

  std::string progressId() const { return PROGRESS_PREFIX + tutorialId; }
  std::string trackingProgressId() const { return TRACKING_PREFIX + tutorialId; }

  bool CanBeEnabled();
  bool IsTutorialCompleted() const { return GetProgress() == COMPLETED_PROGRESS_LEVEL; }
  void Enable();
  void Disable();
  bool SetProgress(int level);
  int GetProgress() const;
  int GetTrackingProgress() const;
  bool SetTrackingProgress(int level);
  void TrackTutorialCompletion();
  virtual void ResetTutorial() {}
  virtual void SkipTutorial();

  framework::FilteredInputModule* InputModule();
  // Clears the input filter: the clickable object, the list and both callbacks.
  void UnfilterInput();

 protected:
  virtual bool IsDebugBuild() const;

 private:
  int LevelOf(const std::string& id) const;
  void DoSetProgress(int level, const std::string& id);
  void FinishedByAction();

  // The highest level sent per entry whose call has not failed.
  std::map<std::string, int> _sentLevels;
};

}  // namespace modules::Core::Tutorial
