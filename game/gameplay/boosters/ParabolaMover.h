#pragma once
// Flies world objects along an arched path to a moving target and calls back when each
// lands. No part of the game starts a flight; level content may. The level's end waits
// until nothing is in flight.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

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

  ParabolaMover();

  platform::AnimationCurve speedCurve;
  platform::AnimationCurve heightCurve;
  platform::AnimationCurve scaleXCurve;
  platform::AnimationCurve scaleYCurve;
  platform::AnimationCurve scaleZCurve;
  float movementDuration = 1;
  float heightMultiplier = 2;

  static ParabolaMover* Instance();

  void AddMovingObject(platform::SceneObject& obj, std::function<platform::Vec3()> getTarget,
                       std::function<void()> onComplete = {});
  // Removes the latest flight of obj, without its callback.
  bool CancelMovingObject(const platform::SceneObject& obj);
  void CancelAll();
  int PendingElements() const { return static_cast<int>(movingObjects.size()); }
  bool HasPendingElements() const { return !movingObjects.empty(); }

  std::vector<MovingObject> movingObjects;

  static void Describe(platform::serial::Fields<ParabolaMover>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;
};

}  // namespace game
