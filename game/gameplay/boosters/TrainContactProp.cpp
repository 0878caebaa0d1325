/*
 * Sends collisions and triggers through one check in Touch. The derived prop then decides in
 * OnTrainContact whether the contact uses it up. Destruction is not automatic: the derived class
 * has to call DestroyLater.
 */
#include "game/gameplay/boosters/TrainContactProp.h"

#include "game/core/VondleGameConstants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace game {

void TrainContactProp::OnCreated() {
  _collider.Reset(GetComponent<platform::Collider>());
  if (platform::Collider* c = _collider.Get()) c->isTrigger = false;
}

void TrainContactProp::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.collider) Touch(*collision.collider);
}

void TrainContactProp::OnTriggerEnter(platform::Collider& other) { Touch(other); }

void TrainContactProp::Touch(const platform::Collider& other) {
  if (_wentOff || !other.Owner().CompareTag(VondleGameConstants::TrainTag)) return;
  _wentOff = OnTrainContact();
}

void TrainContactProp::DisableOwnCollider() {
  // The reference is empty when the object had no collider at creation, and then nothing is
  // switched off.
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void TrainContactProp::DestroyLater() { StartRoutine(DestroyAfterDelay()); }

platform::Routine TrainContactProp::DestroyAfterDelay() {
  co_await platform::WaitSeconds(DESTROY_DELAY);
  Owner().GetEngine().Destroy(Owner());
}

}  // namespace game
