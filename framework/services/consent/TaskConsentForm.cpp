/*
 * Runs two stages one after the other, the consent update and then the form, and completes the
 * start-up step on an error or time-out as well as on an answer. DoStart launches ConsentRoutine,
 * which asks for the update; OnConsentInfoUpdated then asks for the form, and OnFormDismissed ends
 * the task. A watchdog routine runs beside each stage. The endings all meet in CompleteOnce, where
 * `_completed` lets only the first one count.
 */
#include "framework/services/consent/TaskConsentForm.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/system/MainThreadDispatcher.h"

namespace framework {

namespace {

std::string ErrorText(const platform::sdk::ConsentSdk::FormError& error) {
  return std::to_string(error.code) + " - " + error.message;
}

}  // namespace

void TaskConsentForm::Describe(platform::serial::Fields<TaskConsentForm>& f) { f.Base<Task>(); }

void TaskConsentForm::DoStart() {
  // The mediation stand-in raises its ad events on the main thread already: there is no
  // switch to turn on for it.
  _completed = false;
  // A new pointer for each start: answers still under way from an earlier run hold the old one,
  // which expires here, so they are dropped.
  _alive = std::make_shared<TaskConsentForm*>(this);
  StartRoutine(ConsentRoutine());
}

void TaskConsentForm::DoStop() {
  _alive.reset();
  _watchdog = {};
}

void TaskConsentForm::OnDestroyed() {
  _alive.reset();
  Task::OnDestroyed();
}

TaskConsentForm::Done TaskConsentForm::OnMainThread(void (TaskConsentForm::*step)(const std::optional<FormError>&)) {
  // The answer may come on another thread, and after this task is gone: it holds the
  // task only weakly and hands the step to the main thread.
  return [alive = std::weak_ptr<TaskConsentForm*>(_alive), step](const std::optional<FormError>& error) {
    // The weak pointer is locked inside the posted step, not before posting, because the task may
    // be destroyed while the step waits its turn. The error is copied, since the reference need
    // not outlive this call.
    platform::MainThreadDispatcher::Instance().Post([alive, step, error]() {
      if (auto task = alive.lock()) ((**task).*step)(error);
    });
  };
}

platform::Routine TaskConsentForm::ConsentRoutine() {
  // Moves the first SDK call out of DoStart, so even an exception from Update completes the task a
  // frame later and not during its own start.
  co_await platform::WaitNextFrame();
  // Started before the request, so the answer finds this stage's watchdog to stop.
  StartWatchdog(TimeoutSeconds, "ConsentInformation.Update");
  try {
    platform::sdk::ConsentSdk::Shared().Update(/*tagForUnderAgeOfConsent=*/false,
                                               OnMainThread(&TaskConsentForm::OnConsentInfoUpdated));
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("UMP Update lanzó excepción: ") + e.what());
    CompleteOnce();
  }
}

void TaskConsentForm::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  StopWatchdog();
  if (error) {
    platform::Log::Error("UMP Update error: " + ErrorText(*error));
    CompleteOnce();
    return;
  }
  // After a time-out this still runs for a late update; the new watchdog then sees `_completed`
  // set and ends without a warning.
  StartWatchdog(TimeoutSeconds, "ConsentForm.LoadAndShowConsentFormIfRequired");
  try {
    platform::sdk::ConsentSdk::Shared().LoadAndShowConsentFormIfRequired(OnMainThread(&TaskConsentForm::OnFormDismissed));
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("UMP LoadAndShow lanzó excepción: ") + e.what());
    CompleteOnce();
  }
}

void TaskConsentForm::OnFormDismissed(const std::optional<FormError>& error) {
  StopWatchdog();
  if (error) platform::Log::Error("UMP Show error: " + ErrorText(*error));
  CompleteOnce();
}

void TaskConsentForm::StartWatchdog(float seconds, const std::string& stage) {
  StopWatchdog();
  _watchdog = StartRoutine(Watchdog(seconds, stage));
}

void TaskConsentForm::StopWatchdog() {
  if (_watchdog) StopRoutine(_watchdog);
  _watchdog = {};
}

// `stage` is taken by value because the coroutine outlives the caller's temporary string; a
// reference would dangle after the first wait.
platform::Routine TaskConsentForm::Watchdog(float seconds, std::string stage) {
  // Real time: a game paused at time scale 0 must not hold the start-up.
  float t = 0;
  while (t < seconds && !_completed) {
    co_await platform::WaitNextFrame();
    t += platform::Time::UnscaledDeltaTime();
  }
  if (_completed) co_return;
  platform::Log::Warning("UMP watchdog: tiempo excedido (" + std::to_string(static_cast<int>(seconds)) + "s) en '" + stage +
                         "'. Continuando sin bloquear el flujo.");
  // Cleared first, because CompleteOnce calls StopWatchdog, which would otherwise stop the very
  // routine that is running this line.
  _watchdog = {};
  CompleteOnce();
}

void TaskConsentForm::CompleteOnce() {
  if (_completed) return;
  // Set before Complete, so a call that re-enters from there returns at once, and a throwing
  // Complete is not tried again.
  _completed = true;
  StopWatchdog();
  try {
    Complete();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Complete() lanzó excepción: ") + e.what());
  }
}

void RegisterConsentComponents() { platform::ComponentRegistry::Register<TaskConsentForm>("TaskConsentForm"); }

}  // namespace framework
