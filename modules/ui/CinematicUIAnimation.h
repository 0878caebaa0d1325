#pragma once
// Shows and hides through an animator: a show activates the animator's object and plays
// the show state from its start, lasting the show clip; a hide the same with the hide
// state and clip. The instant forms jump to the idle or hidden state. The lengths are
// the clips' and need no initialisation.
#include <string>

#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/engine/Ref.h"
#include "platform/media/AnimationClip.h"

namespace platform {
class Animator;
}

namespace modules::ui {

class CinematicUIAnimation : public UIVisibilityAnimationBase {
 public:
  platform::Ref<platform::Animator> _animator;
  platform::AnimationClip _showAnimationClip;
  platform::AnimationClip _hideAnimationClip;
  std::string _showState = "Show";
  std::string _hideState = "Hide";
  std::string _idleState = "Idle";
  std::string _hiddenState = "Hidden";

  static void Describe(platform::serial::Fields<CinematicUIAnimation>& f);

  void ShowInstantly() override;
  void HideInstantly() override;
  float LengthShowAnimation() const override { return _showAnimationClip.length; }
  float LengthHideAnimation() const override { return _hideAnimationClip.length; }

  // The editor's reset: the first animator among the children, inactive ones included.
  // Also run when the component is created without an animator set.
  virtual void Reset();

 protected:
  void OnCreated() override;
  void InitializeInternal() override;
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;

 private:
  platform::tween::Sequence Build(int stateHash, float length);

  int _showStateHash = 0;
  int _hideStateHash = 0;
  int _idleStateHash = 0;
  int _hiddenStateHash = 0;
};

}  // namespace modules::ui
