/*
 * Shrinks the wagon's visual on creation, springs it back to full size and then enables the
 * animator on the visual's object. With the initial animation disabled or no visual set, nothing
 * is touched, the animator included.
 */
#include "game/meta/train/WagonController.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

void WagonController::Describe(platform::serial::Fields<WagonController>& f) {
  f("_visual", &WagonController::_visual);
  f("_disableInitialAnimation", &WagonController::_disableInitialAnimation);
}

void WagonController::OnCreated() {
  platform::Transform* visual = _visual.Get();
  if (_disableInitialAnimation || !visual) return;
  namespace tween = platform::tween;
  // Set at once because the tween waits 0.1 s, during which the visual would otherwise stand at
  // its authored size.
  visual->SetLocalScale(platform::Vec3(0.01f));
  tween::Scale(*visual, platform::Vec3(1), 1)
      .SetDelay(0.1f)
      .SetEase(tween::Ease::OutElastic)
      .OnComplete([visual] {
        // The wagon's own animation starts once it has grown in.
        if (platform::Animator* animator = visual->Owner().GetComponent<platform::Animator>()) animator->SetEnabled(true);
      });
}

}  // namespace game
