#pragma once
// The store review: asks the platform's in-app review flow and falls back to the game's
// own request when the platform cannot show it.
#include <functional>
#include <memory>
#include <string>

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace platform::di {
class Container;
}

namespace framework {

struct GameSettings;

class IReviewSystem {
 public:
  virtual ~IReviewSystem() = default;
  virtual void PrepareReview(std::function<void(bool)> onReviewReady) = 0;
  virtual void RequestReview() = 0;
};

class IReviewController {
 public:
  virtual ~IReviewController() = default;
  virtual void PrepareReview(std::function<void(bool)> onReviewReady) = 0;
  // Whether the platform's review was launched or is under way.
  virtual bool RequestReview() = 0;
};

class IReviewFallback {
 public:
  virtual ~IReviewFallback() = default;
  virtual bool ShouldShowReview() = 0;
  virtual void RequestReview() = 0;
};

// Over the store's in-app review flow (the review stand-in here).
class ReviewAndroidController : public IReviewController {
 public:
  ~ReviewAndroidController() override { *_alive = false; }
  void PrepareReview(std::function<void(bool)> onReviewReady) override;
  bool RequestReview() override;

 private:
  bool _reviewInfo = false;
  std::function<void(bool)> _onReviewReady;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// iOS and the editor: ready at once, never shown, so the fallback runs.
class ReviewEditorController : public IReviewController {
 public:
  void PrepareReview(std::function<void(bool)> onReviewReady) override {
    if (onReviewReady) onReviewReady(true);
  }
  bool RequestReview() override { return false; }
};
using ReviewIOSController = ReviewEditorController;

class ReviewSystem : public IReviewSystem {
 public:
  explicit ReviewSystem(std::shared_ptr<IReviewFallback> fallback,
                        std::unique_ptr<IReviewController> controller = std::make_unique<ReviewAndroidController>())
      : _fallback(std::move(fallback)), _controller(std::move(controller)) {}
  static std::shared_ptr<ReviewSystem> Create(platform::di::Container& container);

  void PrepareReview(std::function<void(bool)> onReviewReady) override { _controller->PrepareReview(std::move(onReviewReady)); }
  void RequestReview() override;

 private:
  std::shared_ptr<IReviewFallback> _fallback;
  std::unique_ptr<IReviewController> _controller;
};

class ReviewFallback : public IReviewFallback {
 public:
  static constexpr const char* REVIEW_PLAYER_PREF = "HasReviewedTheGame";
  static constexpr const char* SHEET_KEY = "UI";
  static constexpr const char* TITLE_KEY = "UI_REVIEW_TITLE";
  static constexpr const char* MESSAGE_KEY = "UI_REVIEW_MESSAGE";
  static constexpr const char* REJECT_KEY = "UI_REVIEW_REJECT";
  static constexpr const char* RATE_KEY = "UI_REVIEW_RATE";

  explicit ReviewFallback(std::shared_ptr<const GameSettings> gameSettings = nullptr)
      : _gameSettings(std::move(gameSettings)) {}
  static std::shared_ptr<ReviewFallback> Create(platform::di::Container& container);

  bool ShouldShowReview() override;
  void RequestReview() override;
  void ReviewShown();
  void OpenStoreURL();

 private:
  std::shared_ptr<const GameSettings> _gameSettings;
};

// Binds the fallback and the review system, each one instance.
class ReviewModuleInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  static void Describe(platform::serial::Fields<ReviewModuleInstaller>&) {}
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace framework
