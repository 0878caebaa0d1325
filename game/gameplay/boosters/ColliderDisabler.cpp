/*
 * Clears an area of colliders with a single box query at start, using the box of its own collider.
 * Objects on the spare list are compared by identity, and the component's own collider is switched
 * off last.
 */
#include "game/gameplay/boosters/ColliderDisabler.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serial/Serial.h"

namespace game {

void ColliderDisabler::Describe(platform::serial::Fields<ColliderDisabler>& f) {
  f("ignoreList", &ColliderDisabler::ignoreList);
  f("ownCollider", &ColliderDisabler::ownCollider);
}

bool ColliderDisabler::Ignored(const platform::SceneObject& object) const {
  // Only the listed object itself is spared, not its children. An empty ref gives null and so
  // matches no object.
  return std::any_of(ignoreList.begin(), ignoreList.end(), [&](const auto& spared) { return spared.Get() == &object; });
}

void ColliderDisabler::OnStart() {
  // A collider set in content wins; otherwise the one on this object is used. With neither,
  // nothing is switched off.
  if (!ownCollider) ownCollider.Reset(GetComponent<platform::Collider>());
  platform::Collider* own = ownCollider.Get();
  if (!own) return;
  const platform::Bounds bounds = own->Bounds();
  platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(Owner().GetEngine());
  // Brings the physics world up to date with the transforms first, so the query does not work with
  // old positions.
  physics.SyncTransforms();
  std::vector<platform::Collider*> found;
  physics.OverlapBox(bounds.center, bounds.extents, own->GetTransform().Rotation(), found);
  // Its own collider is left out here and switched off afterwards, so listing its own object as
  // spared does not keep it on.
  for (platform::Collider* c : found)
    if (c != own && !Ignored(c->Owner())) c->SetEnabled(false);
  own->SetEnabled(false);
}

}  // namespace game
