/*
 * Drives the start-up screen: it fills in the labels, feeds the progress bar, rotates the tips and
 * builds the show and hide animations. Inject must run before InitializeInternal, which takes the
 * first scene's model from the kernel's settings; OnFrame and the enter button then work from that
 * model and the kernel. Widgets are optional, so each one is checked before use and a missing one
 * just drops its step.
 */
#include "framework/kernel/boot/SplashScreen.h"

#include <algorithm>

#include "framework/kernel/boot/Kernel.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/ui/UIAnimations.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace framework {

using Game::UI::UIAnimations;
using platform::tween::Sequence;

void SplashScreen::Describe(platform::serial::Fields<SplashScreen>& f) {
  f.Base<Game::UI::LoadingScreen>();
  f("progressBarArea", &SplashScreen::progressBarArea)("tipArea", &SplashScreen::tipArea)(
      "versionArea", &SplashScreen::versionArea)("downloadingText", &SplashScreen::downloadingText)(
      "versionLabel", &SplashScreen::versionLabel)("userIdLabel", &SplashScreen::userIdLabel)(
      "tipLabel", &SplashScreen::tipLabel)("tipsCount", &SplashScreen::tipsCount)(
      "secondsBetweenTips", &SplashScreen::secondsBetweenTips);
}

void SplashScreen::Inject(platform::di::Container& container) {
  LoadingScreen::Inject(container);
  // Held as a handle, not as a shared owner, so every use has to check that the kernel is still
  // there.
  if (auto kernel = container.TryResolve<framework::Kernel>()) _kernel.Reset(kernel.get());
  userModel = container.TryResolve<UserModel>();
  messageBus = container.TryResolve<IMessageBus>();
}

void SplashScreen::InitializeInternal() {
  const framework::Kernel* kernel = _kernel.Get();
  // Looked up once. Without a kernel, settings or a matching scene it may stay null, and the enter
  // button then only logs an error.
  _sceneModel = kernel && kernel->settings ? kernel->settings->GetSceneById(FIRST_SCENE_ID) : nullptr;
  // The id is the player's to see; it goes on the screen only, never into the log.
  if (platform::ui::Text* label = userIdLabel.Get()) label->SetText(userModel ? userModel->id_user : std::string());
  if (platform::ui::Text* label = versionLabel.Get()) label->SetText(platform::Application::Version());
  // Must come before the first tip, or that draw would use the generator's default seed.
  _tipRandom.seed(static_cast<std::minstd_rand::result_type>(Owner().GetEngine().WallClockTicks() / 10000));
  ShowRandomTip();
}

void SplashScreen::ShowRandomTip() {
  // Both bounds are inclusive, so 17 tips give 1 to 17. The max keeps the range valid: a count of
  // 0 gives 1 to 1 and the key UI_TIP_1. Nothing prevents the same tip from being drawn twice in a
  // row.
  const int n = std::uniform_int_distribution<int>(1, std::max(tipsCount, 1))(_tipRandom);
  _tipKey = TIP_KEY_PREFIX + std::to_string(n);
  if (platform::ui::Text* label = tipLabel.Get())
    label->SetText(platform::Localization::Shared().GetText(_tipKey, TIP_SHEET));
}

void SplashScreen::OnEnterButtonClick() {
  framework::Kernel* kernel = _kernel.Get();
  if (!kernel || !_sceneModel) {
    platform::Log::Error("#Kernel# The splash screen has no kernel or first scene to enter");
    return;
  }
  kernel->EnterScene(_sceneModel, nullptr);
}

void SplashScreen::OnFrame() {
  float progress = _sceneModel ? _sceneModel->loadProgress : 0;
  if (const framework::Kernel* kernel = _kernel.Get())
    if (const TaskManager* boot = kernel->tasks.Get()) progress = std::max(progress, boot->GetBootProgress());
  // With neither source the bar keeps its last value instead of falling to 0.
  if (_sceneModel || _kernel.Get()) SetProgress(progress);
  _secondsSinceLastTip += Owner().GetEngine().GetTimeState().deltaTime;
  if (_secondsSinceLastTip >= secondsBetweenTips) {
    // Back to zero, without carrying the excess over: with a 5 second interval, one 12 second
    // frame changes the tip once, not twice.
    _secondsSinceLastTip = 0;
    ChangeTip();
  }
}

// The text is swapped between the two scalings, while the tip is scaled out, so the change itself
// isn't seen. Without a tip area there is nothing to animate and the text changes at once.
void SplashScreen::ChangeTip() {
  platform::ui::CanvasGroup* tip = tipArea.Get();
  if (!tip) {
    ShowRandomTip();
    return;
  }
  platform::Ref<SplashScreen> self(this);
  Sequence s = platform::tween::NewSequence();
  s.SetLink(Owner());
  s.Append(UIAnimations::BouncyScaleOut(*tip, BOUNCINESS, ANIMATION_SECONDS));
  // The callback runs later from the sequence, so it goes through the handle instead of a bare
  // this.
  s.AppendCallback([self] {
    if (SplashScreen* splash = self.Get()) splash->ShowRandomTip();
  });
  s.Append(UIAnimations::BouncyScaleIn(*tip, BOUNCINESS, ANIMATION_SECONDS));
}

Sequence SplashScreen::ShowInternal() {
  Sequence s = platform::tween::NewSequence();
  // Zero-length steps put the bar and the tip away before the fade-in, so that they don't appear
  // at full size and then jump.
  if (platform::ui::CanvasGroup* bar = progressBarArea.Get()) s.Append(UIAnimations::BouncyScaleOut(*bar, BOUNCINESS, 0));
  if (platform::ui::CanvasGroup* tip = tipArea.Get()) s.Join(UIAnimations::BouncyScaleOut(*tip, BOUNCINESS, 0));
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) s.Append(UIAnimations::FadeIn(*group, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* bar = progressBarArea.Get())
    s.Append(UIAnimations::BouncyScaleIn(*bar, BOUNCINESS, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* tip = tipArea.Get())
    s.Append(UIAnimations::BouncyScaleIn(*tip, BOUNCINESS, ANIMATION_SECONDS));
  // Joined to the step before it. With all parts present, the fade takes 0 to 0.2 s, the bar 0.2
  // to 0.4 s, and the tip and version together 0.4 to 0.6 s.
  if (platform::ui::CanvasGroup* version = versionArea.Get())
    s.Join(UIAnimations::AppearHorizontal(*version, 0, VERSION_SLIDE_X, ANIMATION_SECONDS));
  return s;
}

Sequence SplashScreen::HideInternal() {
  Sequence s = platform::tween::NewSequence();
  if (platform::ui::CanvasGroup* bar = progressBarArea.Get())
    s.Append(UIAnimations::BouncyScaleOut(*bar, BOUNCINESS, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* tip = tipArea.Get())
    s.Join(UIAnimations::BouncyScaleOut(*tip, BOUNCINESS, ANIMATION_SECONDS));
  s.AppendInterval(ANIMATION_SECONDS);
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) s.Append(UIAnimations::FadeOut(*group, ANIMATION_SECONDS));
  return s;
}

void SplashScreen::HideInstantlyInternal() {
  // Opaque, not faded out: the backdrop stays while its parts are put away.
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) UIAnimations::FadeIn(*group, 0);
  // Leaves the bar and tip scaled out, the same state from which ShowInternal scales them in.
  if (platform::ui::CanvasGroup* bar = progressBarArea.Get()) UIAnimations::BouncyScaleOut(*bar, BOUNCINESS, 0);
  if (platform::ui::CanvasGroup* tip = tipArea.Get()) UIAnimations::BouncyScaleOut(*tip, BOUNCINESS, 0);
  if (platform::ui::CanvasGroup* version = versionArea.Get())
    UIAnimations::DisappearHorizontal(*version, VERSION_SLIDE_X, 0, 0);
}

}  // namespace framework
