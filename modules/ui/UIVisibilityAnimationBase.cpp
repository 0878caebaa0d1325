/*
 * Show and Hide both go through Start, which first deals with the sequence still current and then
 * wraps the kind's own steps in a new one. TweenUIAnimation builds on this to measure lengths and
 * to finish a show or hide at once.
 */
#include "modules/ui/UIVisibilityAnimationBase.h"

#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace modules::ui {

void UIVisibilityAnimationBase::Describe(platform::serial::Fields<UIVisibilityAnimationBase>& f) {
  f("_handlePreviousSequence", &UIVisibilityAnimationBase::_handlePreviousSequence);
  f("_completePrevious", &UIVisibilityAnimationBase::_completePrevious);
}

platform::tween::Sequence UIVisibilityAnimationBase::Start(bool show) {
  // An ended sequence is left alone by both.
  if (_handlePreviousSequence && _currentSequence && _currentSequence->IsActive()) {
    if (_completePrevious) _currentSequence->Complete(true);
    else _currentSequence->Kill(false);
  }
  platform::tween::Sequence sequence = platform::tween::NewSequence();
  // Made current before the kind's steps are built, so CurrentSequence() already gives the new
  // sequence inside ShowInternal and HideInternal.
  _currentSequence = sequence;
  sequence.Append(show ? ShowInternal() : HideInternal());
  return sequence;
}

platform::tween::Sequence UIVisibilityAnimationBase::Show() { return Start(true); }
platform::tween::Sequence UIVisibilityAnimationBase::Hide() { return Start(false); }

void UIVisibilityAnimationBase::Dispose() {
  if (_currentSequence && _currentSequence->IsActive()) _currentSequence->Kill(false);
  _currentSequence.reset();
  DisposeInternal();
}

// Each length is read before the next sequence is built, because Hide() may end the paused show.
void TweenUIAnimation::InitializeInternal() {
  platform::tween::Sequence show = Show();
  show.Pause();
  _lengthShowAnimation = show.Duration(true);
  platform::tween::Sequence hide = Hide();
  hide.Pause();
  _lengthHideAnimation = hide.Duration(true);
}

void TweenUIAnimation::ShowInstantly() { Show().Complete(true); }
void TweenUIAnimation::HideInstantly() { Hide().Complete(true); }

}  // namespace modules::ui
