#pragma once
// The framework's loading screen: a progress bar, and the hand-shake with the kernel at
// the end of its show animation, so a scene change waits until the screen covers the view.
#include <tuple>

#include "framework/kernel/ui/Menu.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"

namespace framework::Game::UI {

// What the screen tells when its show animation ended; the kernel implements it.
class ILoadingScreenListener {
 public:
  virtual ~ILoadingScreenListener() = default;
  virtual void MarksLoadingScreenAsShown() = 0;
};

class LoadingScreen : public Menu, public platform::di::IInjectable {
 public:
  // Injected: the kernel (through its face for the hand-shake).
  platform::Ref<ILoadingScreenListener> Kernel;

  void Inject(platform::di::Container& container) override;

  float Progress() const { return _progress; }
  void SetProgress(float progress) { _progress = progress; }

 protected:
  void PreShow() override { _progress = 0; }
  void ShowFinished() override;

 private:
  float _progress = 0;
};

}  // namespace framework::Game::UI
