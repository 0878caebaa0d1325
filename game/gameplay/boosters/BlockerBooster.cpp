/*
 * Spends a booster pickup when a train touches it: the visual shrinks away, the booster asset's
 * controller is used, the particles are switched on and the object is marked for removal. A
 * missing visual or particle object is skipped, while a missing booster asset is logged as an
 * error and the pickup still goes.
 */
#include "game/gameplay/boosters/BlockerBooster.h"

#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/core/Log.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

void BlockerBooster::Describe(platform::serial::Fields<BlockerBooster>& f) {
  f("_visual", &BlockerBooster::_visual);
  f("_particleSystem", &BlockerBooster::_particleSystem);
  f("_booster", &BlockerBooster::_booster);
}

bool BlockerBooster::OnTrainContact() {
  // Comes first because the object is not removed at once, and another contact would use the
  // booster again.
  DisableOwnCollider();
  if (platform::SceneObject* visual = _visual.Get()) {
    // The tween ends after this call, so it holds a Ref and looks the visual up again, doing
    // nothing if it is gone by then.
    platform::Ref<platform::SceneObject> shrinking(visual);
    platform::tween::Scale(visual->GetTransform(), platform::Vec3(0.1f), SHRINK_SECONDS)
        .SetEase(platform::tween::Ease::InBack)
        .OnComplete([shrinking] {
          if (platform::SceneObject* v = shrinking.Get()) v->SetActive(false);
        });
  }
  if (const BoosterAsset* booster = _booster.Get())
    booster->Controller().Use();
  else
    platform::Log::Error("BlockerBooster: " + Owner().Name() + " has no booster asset");
  if (platform::SceneObject* particles = _particleSystem.Get()) particles->SetActive(true);
  DestroyLater();
  return true;
}

}  // namespace game
