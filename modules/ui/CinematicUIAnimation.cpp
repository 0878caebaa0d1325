/*
 * Plays animator states as show and hide animations. Initialisation turns the state names into
 * hashes; ShowInternal and HideInternal pass a hash and a clip length to Build, which wraps them
 * in a sequence. The hashes are 0 until InitializeInternal has run, so it must come before any
 * show or hide. An unset animator is logged and leaves an empty sequence.
 */
#include "modules/ui/CinematicUIAnimation.h"

#include "modules/ui/UILog.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::Animator;

void CinematicUIAnimation::Describe(platform::serial::Fields<CinematicUIAnimation>& f) {
  f.Base<UIVisibilityAnimationBase>();
  f("_animator", &CinematicUIAnimation::_animator)("_showAnimationClip", &CinematicUIAnimation::_showAnimationClip)(
      "_hideAnimationClip", &CinematicUIAnimation::_hideAnimationClip)("_showState", &CinematicUIAnimation::_showState)(
      "_hideState", &CinematicUIAnimation::_hideState)("_idleState", &CinematicUIAnimation::_idleState)(
      "_hiddenState", &CinematicUIAnimation::_hiddenState);
}

void CinematicUIAnimation::Reset() { _animator.Reset(Owner().GetComponentInChildren<Animator>(true)); }

void CinematicUIAnimation::OnCreated() {
  // An animator that is already set is kept.
  if (!_animator.IsSet()) Reset();
}

// The names are read only here; changing one later has no effect until this runs again.
void CinematicUIAnimation::InitializeInternal() {
  _showStateHash = Animator::StringToHash(_showState);
  _hideStateHash = Animator::StringToHash(_hideState);
  _idleStateHash = Animator::StringToHash(_idleState);
  _hiddenStateHash = Animator::StringToHash(_hiddenState);
}

tween::Sequence CinematicUIAnimation::Build(int stateHash, float length) {
  tween::Sequence s = tween::NewSequence();
  if (!_animator.Get()) {
    LogMissingReference(*this, "_animator");
    return s;
  }
  // The callback holds the reference, not the raw pointer, and looks it up again when it runs, as
  // the animator may be gone by then.
  const platform::Ref<Animator> animator = _animator;
  s.AppendCallback([animator, stateHash] {
    if (Animator* a = animator.Get()) {
      a->Owner().SetActive(true);
      a->Play(stateHash, 0);
    }
  });
  // The callback takes no time, so this wait alone gives the sequence its length; nothing checks
  // that the state has really finished.
  s.AppendInterval(length);
  return s;
}

tween::Sequence CinematicUIAnimation::ShowInternal() { return Build(_showStateHash, _showAnimationClip.length); }
tween::Sequence CinematicUIAnimation::HideInternal() { return Build(_hideStateHash, _hideAnimationClip.length); }

void CinematicUIAnimation::ShowInstantly() {
  if (Animator* a = _animator.Get()) a->Play(_idleStateHash, 0);
  else LogMissingReference(*this, "_animator");
}

void CinematicUIAnimation::HideInstantly() {
  if (Animator* a = _animator.Get()) a->Play(_hiddenStateHash, 0);
  else LogMissingReference(*this, "_animator");
}

}  // namespace modules::ui
