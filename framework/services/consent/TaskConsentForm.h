#pragma once
// The start-up step that updates the player's consent information and, when the consent
// platform asks for it, loads and shows its form. Consent never blocks the start-up: each
// of the two stages has a watchdog of TimeoutSeconds of real time, and every outcome
// (answer, error, exception, time-out) completes the task, exactly once. Answers are
// handed to the main thread; an answer that comes after a time-out still runs its step
// (a late update still asks for the form), completing again does nothing. The choice
// itself is kept and applied by the consent platform; the task reads nothing of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/kernel/tasks/Task.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/consent/ConsentSdk.h"

namespace framework {

class TaskConsentForm : public Task {
 public:
  static constexpr int32_t TimeoutSeconds = 5;

  static void Describe(platform::serial::Fields<TaskConsentForm>& f);

 protected:
  void DoStart() override;
  void DoStop() override;
  void OnDestroyed() override;

 private:
  using FormError = platform::sdk::ConsentSdk::FormError;
  using Done = platform::sdk::ConsentSdk::Done;

  platform::Routine ConsentRoutine();
  platform::Routine Watchdog(float seconds, std::string stage);
  void StartWatchdog(float seconds, const std::string& stage);
  void StopWatchdog();
  void OnConsentInfoUpdated(const std::optional<FormError>& error);
  void OnFormDismissed(const std::optional<FormError>& error);
  // The answer that runs `step` on the main thread, unless this task is gone by then.
  Done OnMainThread(void (TaskConsentForm::*step)(const std::optional<FormError>&));
  void CompleteOnce();

  platform::RoutineHandle _watchdog;
  bool _completed = false;
  // Answers posted to the main thread hold it weakly: a task destroyed meanwhile gets none.
  std::shared_ptr<TaskConsentForm*> _alive;
};

// Registers "TaskConsentForm".
void RegisterConsentComponents();

}  // namespace framework
