/*
 * Feeds the log to the capture port while the component is enabled, and passes identification
 * notices on. Inject fills both ports with the same ErrorHandler, so a notice changes the road
 * taken by the log lines after it. A line that arrives while the capture port is null is ignored,
 * so injection has to come before the lines that matter.
 */
#include "framework/services/errors/ErrorCaptureManager.h"

#include "framework/services/errors/ErrorHandler.h"
#include "platform/core/Log.h"
#include "platform/core/LogListeners.h"
#include "platform/di/Container.h"
#include "platform/system/CrashRecorder.h"
#include "platform/system/MainThreadDispatcher.h"

namespace framework {

void ErrorCaptureManager::Inject(platform::di::Container& container) {
  _handler = container.TryResolve<ErrorHandler>();
  ErrorCapture = _handler;
  UserIdentification = _handler;
}

void ErrorCaptureManager::NotifyUserIdentified() {
  if (!UserIdentification) {
    platform::Log::Error("ErrorCaptureManager: UserIdentification port is not initialized.");
    return;
  }
  UserIdentification->SetUserAsIdentified();
}

void ErrorCaptureManager::NotifyUserAnonymous() {
  if (!UserIdentification) {
    platform::Log::Error("ErrorCaptureManager: UserIdentification port is not initialized.");
    return;
  }
  UserIdentification->SetUserAsAnonymous();
}

void ErrorCaptureManager::OnEnabled() {
  // Set before the listener is added, so that lines from other threads go through the main thread
  // from the first one on. ErrorHandler changes its map and counters without a lock.
  platform::LogListeners::SetForeignThreadPoster(
      [](std::function<void()> work) { platform::MainThreadDispatcher::Instance().Post(std::move(work)); });
  _logConnection = platform::LogListeners::Add([this](std::string_view condition, std::string_view stackTrace,
                                                     platform::LogType type) {
    if (ErrorCapture) ErrorCapture->HandleLog(condition, stackTrace, type);
  });
  platform::Log::Info("ErrorCaptureManager: listening to the log");
}

void ErrorCaptureManager::OnStart() {
  std::optional<std::string> crash = platform::CrashRecorder::TakePrevious();
  // The record is plain text, so the stack trace stays empty. It goes in as Exception because
  // HandleLog drops types other than Error and Exception.
  if (crash && ErrorCapture) {
    platform::LogListeners::Mute mute;
    ErrorCapture->HandleLog(*crash, "", platform::LogType::Exception);
  }
}

void ErrorCaptureManager::OnDisabled() {
  _logConnection.Dispose();
  platform::Log::Info("ErrorCaptureManager: no longer listening to the log");
}

}  // namespace framework
