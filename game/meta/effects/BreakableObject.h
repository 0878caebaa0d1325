#pragma once
// A prop that swaps its solid object for pieces when the train touches it: the pieces
// fly outward and never downward, go after a while, and the prop's consequence runs once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace platform

namespace game {

class BreakableObject : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> _solidObject;
  platform::Ref<platform::SceneObject> _piecesParent;
  float _explosionForce = 5;
  float _piecesLifetime = 3;

  void Break();
  bool IsBroken() const { return _broken; }

  static void Describe(platform::serial::Fields<BreakableObject>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  void ApplyExplosionForce();
  platform::Routine DestroyPiecesAfter(platform::Ref<platform::SceneObject> pieces, float seconds);

  platform::Ref<platform::Collider> _collider;
  bool _broken = false;
  std::vector<platform::Rigidbody*> _pieces;  // read at the break only
};

}  // namespace game
