/*
 * Turns the first collision with a train-tagged object into a timed burst. OnCollisionEnter
 * latches _exploded, freezes the prop's own body and swaps the intact visual for the broken parts,
 * and only then starts the routines. Explode waits, launches the parts and then awaits
 * ThrowCollectables, while HideAfter counts separately from the moment of impact. The swap has to
 * come before ApplyExplosion, because CollectParts gathers bodies among the children that are
 * active at that moment.
 */
#include "game/meta/effects/ExplodeOnTrainCollision.h"

#include <cmath>

#include "game/core/IPlayerController.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/services/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serial/Serial.h"
#include "platform/tween/ShapedTweens.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

void ExplodeOnTrainCollision::Describe(platform::serial::Fields<ExplodeOnTrainCollision>& f) {
  f("_forceMultiplier", &ExplodeOnTrainCollision::_forceMultiplier);
  f("_verticalBoost", &ExplodeOnTrainCollision::_verticalBoost);
  f("_disableChildrenDelay", &ExplodeOnTrainCollision::_disableChildrenDelay);
  f("minTorque", &ExplodeOnTrainCollision::minTorque);
  f("maxTorque", &ExplodeOnTrainCollision::maxTorque);
  f("_collectableTemplate", &ExplodeOnTrainCollision::_collectableTemplate);
  f("_collectablesCount", &ExplodeOnTrainCollision::_collectablesCount);
  f("_collectablesRadius", &ExplodeOnTrainCollision::_collectablesRadius);
  f("_collectableTravelTime", &ExplodeOnTrainCollision::_collectableTravelTime);
  f("_particlesOnHit", &ExplodeOnTrainCollision::_particlesOnHit);
  f("_visual", &ExplodeOnTrainCollision::_visual);
  f("_brokenParts", &ExplodeOnTrainCollision::_brokenParts);
}

void ExplodeOnTrainCollision::CollectParts() {
  _parts.clear();
  Owner().GetComponentsInChildren<platform::Rigidbody>(_parts);
  // ApplyExplosion makes each collected body non-kinematic, so leaving the prop's own body in the
  // list would undo the freeze set on impact and launch the prop as well.
  std::erase(_parts, _rigidbody.Get());
}

void ExplodeOnTrainCollision::OnCreated() {
  // The swap needs both references. With either one missing the prop keeps its single look, and
  // whatever child bodies it has are still launched on impact.
  if (HasSeparatedVisual()) {
    _brokenParts->Owner().SetActive(false);
    _visual->Owner().SetActive(true);
  }
  _rigidbody.Reset(GetComponent<platform::Rigidbody>());
  _collider.Reset(GetComponent<platform::Collider>());
  if (platform::Collider* c = _collider.Get()) c->isTrigger = false;
  if (HasSeparatedVisual()) {
    CollectParts();
    for (platform::Rigidbody* part : _parts) part->detectCollisions = false;
  }
}

void ExplodeOnTrainCollision::OnCollisionEnter(const platform::Collision& collision) {
  // The latch matters during the delay before the burst, when further contacts may arrive and
  // would otherwise start a second set of routines.
  if (_exploded || !collision.collider || !collision.collider->Owner().CompareTag(VondleGameConstants::TrainTag)) return;
  _exploded = true;
  if (platform::Rigidbody* own = _rigidbody.Get()) {
    // The prop's body stays behind as an immovable shell that neither blocks the train nor pushes
    // the flying parts.
    own->isKinematic = true;
    own->detectCollisions = false;
  }
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(false);
  if (HasSeparatedVisual()) {
    _brokenParts->Owner().SetActive(true);
    _visual->Owner().SetActive(false);
  }
  if (platform::SceneObject* particles = _particlesOnHit.Get()) particles->SetActive(true);
  // The collider that was hit may sit on a child of the moving body, whereas ApplyExplosion looks
  // for the player controller on the body's own object, so that one is preferred.
  platform::SceneObject& toucher = collision.rigidbody ? collision.rigidbody->Owner() : collision.Object();
  // A Ref is passed and resolved again after the wait; ApplyExplosion accepts null.
  StartRoutine(Explode(platform::Ref<platform::SceneObject>(&toucher)));
  if (_disableChildrenDelay > 0) StartRoutine(HideAfter(_disableChildrenDelay));
  if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(EXPLOSION_SOUND);
}

platform::Routine ExplodeOnTrainCollision::Explode(platform::Ref<platform::SceneObject> toucher) {
  // Parts fly 0.05 s after impact, and the first collectable follows about 0.15 s after them.
  co_await platform::WaitSeconds(EXPLOSION_DELAY);
  ApplyExplosion(toucher.Get());
  co_await ThrowCollectables();
}

// With no toucher, or one that has no player controller, the velocity stays zero, so the parts get
// no push and only spin.
void ExplodeOnTrainCollision::ApplyExplosion(platform::SceneObject* toucher) {
  Vec3 velocity(0);
  Vec3 from = GetTransform().Position();
  if (toucher) {
    from = toucher->GetTransform().Position();
    if (const PlayerControllerBase* player = toucher->GetComponent<PlayerControllerBase>()) velocity = player->DesiredVelocity();
  }
  // Only the speed counts here, not the heading: a speed of 8 with a multiplier of 1.5 gives an
  // impulse of 12 for each part.
  const float strength = glm::length(velocity) * _forceMultiplier;
  platform::RandomStream& random = platform::Random::Effects();
  CollectParts();
  for (platform::Rigidbody* part : _parts) {
    part->detectCollisions = true;
    part->isKinematic = false;
    Vec3 centre(0);
    // Parts may share one pivot, and then the box centre is what tells their positions apart and
    // spreads their directions.
    if (const auto* box = part->Owner().GetComponent<platform::BoxCollider>()) centre = box->Center();
    Vec3 direction = math::Normalized(part->Position() + centre - from);
    // The direction is already of unit length, so the boost is relative to it: 0.5 adds 0.4 to 0.6
    // upwards. Normalizing again leaves strength as the sole measure of the impulse.
    direction = math::Normalized(direction + Vec3(0, 1, 0) * _verticalBoost * random.Range(0.8f, 1.2f));
    part->AddForce(direction * strength, platform::ForceMode::Impulse);
    const float spin = random.Range(minTorque, maxTorque);
    part->AddTorque(random.OnUnitSphere() * spin, platform::ForceMode::Impulse);
    // The cap is raised where it would cut the spin short, and never lowered.
    if (part->maxAngularVelocity < spin) part->maxAngularVelocity = spin;
  }
}

platform::Routine ExplodeOnTrainCollision::ThrowCollectables() {
  const platform::Template* collectable = _collectableTemplate.Get();
  // This exit also keeps a count of zero away from the division below.
  if (!collectable || _collectablesCount <= 0) co_return;
  co_await platform::WaitSeconds(FIRST_THROW_DELAY);
  const float step = 360.0f / static_cast<float>(_collectablesCount);
  const Vec3 origin = GetTransform().Position();
  for (int i = 0; i < _collectablesCount; ++i) {
    platform::SceneObject* copy = platform::Instantiate(*collectable, origin, math::Identity());
    if (copy) {
      platform::Collider* collider = copy->GetComponent<platform::Collider>();
      if (collider) collider->SetEnabled(false);
      // Copies are spaced evenly round the ring: four of them with a radius of 2 land at +X, +Z,
      // -X and -Z, each 2 from the origin.
      const float angle = glm::radians(step * static_cast<float>(i));
      const Vec3 spot = origin + Vec3(std::cos(angle), 0, std::sin(angle)) * _collectablesRadius;
      // The callback holds a Ref because the copy may be gone before its flight ends.
      platform::Ref<platform::Collider> landing(collider);
      platform::tween::Jump(copy->GetTransform(), spot, _collectablesRadius * 0.75f, 2, _collectableTravelTime)
          .SetEase(platform::tween::Ease::Linear)
          .OnComplete([landing] {
            // Collectable only once it has landed.
            if (platform::Collider* c = landing.Get()) c->SetEnabled(true);
          });
    }
    co_await platform::WaitSeconds(THROW_INTERVAL);
  }
}

platform::Routine ExplodeOnTrainCollision::HideAfter(float seconds) {
  co_await platform::WaitSeconds(seconds);
  // Children are switched off one by one as well as through the owner, so reactivating the owner
  // alone would not bring them back.
  for (int i = 0; i < GetTransform().ChildCount(); ++i) GetTransform().GetChild(i)->Owner().SetActive(false);
  Owner().SetActive(false);
}

}  // namespace game
