#pragma once
// A prop that bursts when the train drives into it: its parts fly off with impulses in
// proportion to the player's speed and a spin, particles and a sound play, and copies of
// a collectable are thrown onto a ring around it, collectable once they have landed.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class Rigidbody;
class SceneObject;
class Template;
}  // namespace platform

namespace game {

class ExplodeOnTrainCollision : public platform::Component {
 public:
  static constexpr const char* EXPLOSION_SOUND = "Wood_Explosion";
  static constexpr float EXPLOSION_DELAY = 0.05f;
  static constexpr float FIRST_THROW_DELAY = 0.15f;
  static constexpr float THROW_INTERVAL = 0.05f;

  float _forceMultiplier = 1;
  float _verticalBoost = 0.5f;
  float _disableChildrenDelay = 0;
  float minTorque = 1;
  float maxTorque = 4;
  platform::AssetRef<platform::Template> _collectableTemplate;
  int _collectablesCount = 0;
  float _collectablesRadius = 1;
  float _collectableTravelTime = 1;
  platform::Ref<platform::SceneObject> _particlesOnHit;
  platform::Ref<platform::Transform> _visual;
  platform::Ref<platform::Transform> _brokenParts;

  bool HasExploded() const { return _exploded; }

  static void Describe(platform::serial::Fields<ExplodeOnTrainCollision>& f);

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  bool HasSeparatedVisual() const { return _visual && _brokenParts; }
  // The rigid bodies among the active children, the prop's own left out.
  void CollectParts();
  void ApplyExplosion(platform::SceneObject* toucher);
  platform::Routine Explode(platform::Ref<platform::SceneObject> toucher);
  platform::Routine ThrowCollectables();
  platform::Routine HideAfter(float seconds);

  platform::Ref<platform::Rigidbody> _rigidbody;
  platform::Ref<platform::Collider> _collider;
  std::vector<platform::Rigidbody*> _parts;  // filled when needed, not kept across frames
  bool _exploded = false;
};

}  // namespace game
