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
  // Starts the collection toward a target (the eater's tail, or its root).
  virtual void Collect(platform::Transform& target, const platform::Vec3& offset, PointAllocator* pointAllocator) = 0;
};

}  // namespace game
