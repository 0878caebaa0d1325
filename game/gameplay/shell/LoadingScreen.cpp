/*
 * Fades one opacity value up and down with routines and keeps a shown flag beside it. Show and
 * Hide both stop the running fade first, so two fades never write the opacity together. The flag
 * rises at once in Show but falls only after the fade-out has finished.
 */
#include "game/gameplay/shell/LoadingScreen.h"

#include <algorithm>

#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

LoadingScreen* LoadingScreen::Instance() { return platform::Instance<LoadingScreen>::Get(); }

void LoadingScreen::Describe(platform::serial::Fields<LoadingScreen>& f) {
  f("fadeDuration", &LoadingScreen::fadeDuration);
}

void LoadingScreen::OnCreated() { platform::Instance<LoadingScreen>::Claim(*this, true); }

void LoadingScreen::OnDestroyed() { platform::Instance<LoadingScreen>::Release(*this); }


void LoadingScreen::Show(std::function<void()> onComplete, bool /*simple*/) {
  StopAllRoutines();
  _shown = true;
  StartRoutine(Fade(1));
  // The callback comes at once, not at the end of the fade.
  if (onComplete) onComplete();
}

void LoadingScreen::Hide() {
  StopAllRoutines();
  if (!_shown) return;
  StartRoutine(HideRoutine());
}

platform::Routine LoadingScreen::Fade(float to) {
  // Starting from the current opacity avoids a jump when a fade is reversed: hiding at 0.4 runs
  // from 0.4 to 0, still over the full fadeDuration.
  const float from = _opacity;
  float t = 0;
  while (t < fadeDuration) {
    _opacity = from + (to - from) * (t / fadeDuration);
    co_await platform::WaitNextFrame();
    t += platform::Time::DeltaTime();
  }
  _opacity = to;
}

platform::Routine LoadingScreen::HideRoutine() {
  co_await Fade(0);
  // A Show during the fade-out stops this routine before it gets here, so the flag stays set.
  _shown = false;
}

}  // namespace game
