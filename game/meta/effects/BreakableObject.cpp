/*
 * Swaps a solid prop for loose pieces the first time a train-tagged body hits it or Break is
 * called. The collision handler leads into Break, which sets _broken first, then shows the pieces,
 * pushes them outward and starts a timed routine that destroys their parent. OnStart puts both
 * objects into the unbroken state, so _solidObject and _piecesParent should be set before it runs,
 * though either may be empty.
 */
#include "game/meta/effects/BreakableObject.h"

#include "game/core/VondleGameConstants.h"
#include "game/meta/effects/ExampleExplosionConsequence.h"
#include "game/meta/effects/IExplosionConsequence.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec3;

void ExampleExplosionConsequence::ApplyExplosionConsequence() { platform::Log::Info(MESSAGE); }

void BreakableObject::Describe(platform::serial::Fields<BreakableObject>& f) {
  f("_solidObject", &BreakableObject::_solidObject);
  f("_piecesParent", &BreakableObject::_piecesParent);
  f("_explosionForce", &BreakableObject::_explosionForce);
  f("_piecesLifetime", &BreakableObject::_piecesLifetime);
}

void BreakableObject::OnCreated() { _collider.Reset(GetComponent<platform::Collider>()); }

void BreakableObject::OnStart() {
  if (platform::SceneObject* solid = _solidObject.Get()) solid->SetActive(true);
  if (platform::SceneObject* pieces = _piecesParent.Get()) pieces->SetActive(false);
}

void BreakableObject::OnCollisionEnter(const platform::Collision& collision) {
  if (_broken) return;
  // The collider hit may belong to a child of the moving body, so the tag is read from the
  // rigidbody's owner when there is one.
  const platform::SceneObject& other = collision.rigidbody ? collision.rigidbody->Owner() : collision.Object();
  if (other.CompareTag(VondleGameConstants::TrainTag)) Break();
}

void BreakableObject::Break() {
  if (_broken) return;
  _broken = true;
  if (platform::SceneObject* solid = _solidObject.Get()) solid->SetActive(false);
  if (platform::SceneObject* pieces = _piecesParent.Get()) {
    pieces->SetActive(true);
    ApplyExplosionForce();
    StartRoutine(DestroyPiecesAfter(platform::Ref<platform::SceneObject>(pieces), _piecesLifetime));
  }
  // Outside the pieces block, so a prop without pieces still has its consequence.
  if (IExplosionConsequence* consequence = Owner().GetComponent<IExplosionConsequence>()) consequence->ApplyExplosionConsequence();
}

void BreakableObject::ApplyExplosionForce() {
  Vec3 centre = GetTransform().Position();
  if (const platform::Collider* collider = _collider.Get()) {
    const platform::Bounds bounds = collider->Bounds();
    // The middle of the bottom face: with a centre at y 1 and a half-height of 0.5, the push
    // starts from y 0.5.
    centre = bounds.center - Vec3(0, bounds.extents.y, 0);
  }
  _pieces.clear();
  _piecesParent->GetComponentsInChildren<platform::Rigidbody>(_pieces);
  for (platform::Rigidbody* piece : _pieces) {
    const Vec3 d = platform::math::Normalized(piece->Position() - centre);
    // Mirroring y keeps the length at 1: (0.6, -0.8, 0) becomes (0.6, 0.8, 0), an impulse of (3,
    // 4, 0) at force 5.
    piece->AddForce(Vec3(d.x, std::abs(d.y), d.z) * _explosionForce, platform::ForceMode::Impulse);
  }
}

platform::Routine BreakableObject::DestroyPiecesAfter(platform::Ref<platform::SceneObject> pieces, float seconds) {
  co_await platform::WaitSeconds(seconds);
  // The pieces may have been destroyed during the wait, so the reference is looked up again.
  if (platform::SceneObject* p = pieces.Get()) platform::Destroy(*p);
}

}  // namespace game
