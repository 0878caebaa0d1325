#pragma once
// Anything a snake can eat.
#include "platform/core/Math.h"

namespace platform {
class Transform;
}

namespace game {

class PointAllocator;

class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual int CollectableId() const = 0;
  virtual int Size() const = 0;
  virtual int MinimumMilestone() const = 0;
  virtual int LevelsGranted() const = 0;
  // Starts the collection toward a target (the eater's tail, or its root). False when the
  // collectable refused (already being collected, countdown paused): the eater gains nothing.
  virtual bool Collect(platform::Transform& target, const platform::Vec3& offset, PointAllocator* pointAllocator) = 0;
};

// What a collectable flies into: the eater found from the target transform.
class ICollectableMouth {
 public:
  virtual ~ICollectableMouth() = default;
  virtual platform::Transform* CollectableMouthTarget() const = 0;
};

// The growth of a player that is not a snake (the train): the collector hands it what its
// player eats. True only when that raised the level.
class ITrainGrowth {
 public:
  virtual ~ITrainGrowth() = default;
  virtual bool Collect(ICollectable* collectable) = 0;
};

}  // namespace game
