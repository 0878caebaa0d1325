#pragma once
// The framework's loading screen: a progress bar, and the hand-shake with the kernel. The
// kernel shows it and waits until its show has played: PreShow resets the bar, the show
// animation (none here) ends, and PostShow tells the kernel it is shown. A derived screen
// with a real show animation releases the kernel when that animation has ended.
#include <tuple>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Serial.h"

namespace platform::ui {
class Slider;
}

namespace framework::Game::UI {

// What the screen tells when its show has played; the kernel implements it.
class ILoadingScreenListener {
 public:
  virtual ~ILoadingScreenListener() = default;
  virtual void MarksLoadingScreenAsShown() = 0;
};

class LoadingScreen : public Menu {
 public:
  platform::Ref<platform::ui::Slider> _progressBar;
  // Injected: the kernel (through its face for the hand-shake).
  platform::Ref<ILoadingScreenListener> Kernel;

  static void Describe(platform::serial::Fields<LoadingScreen>& f);
  void Inject(platform::di::Container& container) override;

  // The bar's value (kept within the bar's range); without a bar, a plain number.
  float Progress() const;
  void SetProgress(float progress);
  void AddProgress(float progressDelta) { SetProgress(Progress() + progressDelta); }

 protected:
  void InitializeInternal() override {}
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override;
  void HideInstantlyInternal() override;
  void PreShow() override { SetProgress(0); }
  void PostShow() override;

 private:
  float _progress = 0;
};

// The loading screen as content places it; adds nothing.
class DefaultLoadingScreen : public LoadingScreen {
 public:
  static void Describe(platform::serial::Fields<DefaultLoadingScreen>& f) { f.template Base<LoadingScreen>(); }
};

}  // namespace framework::Game::UI
