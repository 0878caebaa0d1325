#pragma once
// An area that switches off, once when it starts, every collider it overlaps (those of
// its spared objects left alone), then its own.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

class ColliderDisabler : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> ignoreList;
  platform::Ref<platform::Collider> ownCollider;

  static void Describe(platform::serial::Fields<ColliderDisabler>& f);

 protected:
  void OnStart() override;

 private:
  bool Ignored(const platform::SceneObject& object) const;
};

}  // namespace game
