/*
 * Shows and hides the loading screen by switching its alpha, and reports to the kernel once it is
 * shown. The tweened forms wrap the instant ones in a callback, so nothing changes until the
 * sequence plays. Progress lives in the slider when there is one and in a plain field otherwise.
 */
#include "framework/kernel/ui/LoadingScreen.h"

#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

namespace framework::Game::UI {

void LoadingScreen::Describe(platform::serial::Fields<LoadingScreen>& f) {
  f.Base<Menu>();
  f("_progressBar", &LoadingScreen::_progressBar);
}

void LoadingScreen::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // The listener is optional: without a binding Kernel stays as it was, and PostShow does nothing
  // if it is empty.
  if (auto kernel = container.TryResolve<ILoadingScreenListener>()) Kernel.Reset(kernel.get());
}

float LoadingScreen::Progress() const {
  const platform::ui::Slider* bar = _progressBar.Get();
  return bar ? bar->Value() : _progress;
}

void LoadingScreen::SetProgress(float progress) {
  // Just one of the two places is written, and Progress makes the same choice when it reads.
  if (platform::ui::Slider* bar = _progressBar.Get()) bar->SetValue(progress);
  else _progress = progress;
}

// No animation: the screen is there, opaque, as soon as the show plays, and gone as soon
// as the hide plays; an instant hide before would otherwise leave it transparent.
platform::tween::Sequence LoadingScreen::ShowInternal() {
  platform::tween::Sequence s = platform::tween::NewSequence();
  platform::Ref<LoadingScreen> self(this);
  s.AppendCallback([self] {
    if (LoadingScreen* screen = self.Get()) {
      // Activated here and not in ShowInstantlyInternal, so ShowInstantly leaves an inactive
      // object inactive. The hide likewise sets alpha alone and keeps the object active.
      screen->Owner().SetActive(true);
      screen->ShowInstantlyInternal();
    }
  });
  return s;
}

platform::tween::Sequence LoadingScreen::HideInternal() {
  platform::tween::Sequence s = platform::tween::NewSequence();
  platform::Ref<LoadingScreen> self(this);
  s.AppendCallback([self] {
    if (LoadingScreen* screen = self.Get()) screen->HideInstantlyInternal();
  });
  return s;
}

void LoadingScreen::ShowInstantlyInternal() {
  // The group is the one Menu::Initialize looked up; before that call, or on an object without
  // one, this has no effect.
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
}

void LoadingScreen::HideInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 0;
}

void LoadingScreen::PostShow() {
  if (ILoadingScreenListener* kernel = Kernel.Get()) kernel->MarksLoadingScreenAsShown();
}

}  // namespace framework::Game::UI
