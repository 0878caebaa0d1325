/*
 * Asks for a store review through a controller and turns to the fallback when the controller
 * reports that it launched nothing. PrepareReview has to succeed before RequestReview, since its
 * answer sets the flag without which no launch is tried. The fallback uses a stored preference to
 * decide whether the player may still be asked.
 */
#include "framework/services/review/ReviewSystem.h"

#include "framework/kernel/boot/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/review/InAppReview.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"

namespace framework {

void ReviewAndroidController::PrepareReview(std::function<void(bool)> onReviewReady) {
  _onReviewReady = std::move(onReviewReady);
  // The answer may come after the controller is destroyed. The flag is checked before any member
  // is touched, and the destructor sets it to false.
  std::weak_ptr<bool> alive = _alive;
  platform::sdk::InAppReview::Shared().RequestReviewFlow([this, alive](bool success, const std::string& error) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (success) _reviewInfo = true;
    if (_onReviewReady) _onReviewReady(success);
    platform::Log::Info("#Review# Request review completed: " + error);
  });
}

bool ReviewAndroidController::RequestReview() {
  if (!_reviewInfo) return false;
  bool failedAlready = false;
  bool answered = false;
  platform::sdk::InAppReview::Shared().LaunchReviewFlow([&answered, &failedAlready](bool success, const std::string& error) {
    platform::Log::Info("#Review# OnReviewFlowCompleted: " + error);
    if (!answered) failedAlready = !success;
  });
  answered = true;
  return !failedAlready;
}

std::shared_ptr<ReviewSystem> ReviewSystem::Create(platform::di::Container& container) {
  return std::make_shared<ReviewSystem>(container.TryResolve<IReviewFallback>());
}

void ReviewSystem::RequestReview() {
  if (_controller->RequestReview()) return;
  // Without a fallback, or once the preference is set, the request ends here with nothing shown.
  if (_fallback && _fallback->ShouldShowReview()) _fallback->RequestReview();
}

std::shared_ptr<ReviewFallback> ReviewFallback::Create(platform::di::Container& container) {
  return std::make_shared<ReviewFallback>(container.TryResolve<GameSettings>());
}

// A missing entry reads as 0 and allows the request; after ReviewShown stores 1, it is refused.
bool ReviewFallback::ShouldShowReview() { return platform::Preferences::Current().GetInt(REVIEW_PLAYER_PREF, 0) == 0; }

void ReviewFallback::RequestReview() {
  platform::Log::Info("#Review# Showing in-game menu to ask review because native review failed");
}

void ReviewFallback::ReviewShown() { platform::Preferences::Current().SetInt(REVIEW_PLAYER_PREF, 1); }

void ReviewFallback::OpenStoreURL() {
  // Without settings there is no address to open, so the call does nothing.
  if (_gameSettings) platform::Application::OpenURL(_gameSettings->URL_GOOGLE_PLAY);
}

void ReviewModuleInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<IReviewFallback>().To<ReviewFallback>().AsSingle();
  container.Bind<IReviewSystem>().To<ReviewSystem>().AsSingle();
}

}  // namespace framework
