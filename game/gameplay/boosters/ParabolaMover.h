#pragma once
// Flies world objects along an arched path to a moving target. No part of the game starts
// a flight yet; the level's end waits until it has nothing in flight.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class ParabolaMover : public platform::Component {
 public:
  struct MovingObject {
    platform::Ref<platform::SceneObject> obj;
    std::function<platform::Vec3()> getTarget;
    platform::Vec3 startPosition{0};
    platform::Vec3 originalScale{1};
    float progress = 0;
    std::function<void()> onComplete;
  };

  static ParabolaMover* Instance();
  bool HasPendingElements() const { return !movingObjects.empty(); }

  std::vector<MovingObject> movingObjects;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
