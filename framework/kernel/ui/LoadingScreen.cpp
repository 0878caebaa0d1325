#include "framework/kernel/ui/LoadingScreen.h"

#include "platform/di/Container.h"

namespace framework::Game::UI {

void LoadingScreen::Inject(platform::di::Container& container) {
  if (auto kernel = container.TryResolve<ILoadingScreenListener>()) Kernel.Reset(kernel.get());
}

void LoadingScreen::ShowFinished() {
  if (ILoadingScreenListener* kernel = Kernel.Get()) kernel->MarksLoadingScreenAsShown();
}

}  // namespace framework::Game::UI
