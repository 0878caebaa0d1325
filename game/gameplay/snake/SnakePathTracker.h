#pragma once
// The trail the head has left: head poses a small distance apart, oldest first. Answers
// where the head was, and how it was turned, a given distance back along the trail.
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Transform;
}

namespace game {

class SnakeSegmentController;

struct PathNode {
  platform::Vec3 Position{0};
  platform::Quat Rotation{1, 0, 0, 0};
};

// A walk down the trail from the head; asked for growing distances, it goes on from where
// it stopped, so laying a whole chain is one pass over the trail.
struct PathCursor {
  platform::Vec3 point{0};
  platform::Quat rotation{1, 0, 0, 0};
  platform::Vec3 before{0};
  platform::Quat headRotation{1, 0, 0, 0};
  size_t next = 0;        // next node, counted from the newest
  float travelled = 0;    // trail length from the head to `point`
};

class SnakePathTracker {
 public:
  explicit SnakePathTracker(float recordSpacing = 0.1f);

  void Record(const platform::Vec3& position, const platform::Quat& rotation);
  void Trim(float maxDistance);
  void ResetFromView(const platform::Transform& headTransform, const std::vector<SnakeSegmentController*>* segments);
  void GetPointAndRotation(const platform::Transform& headTransform, float distance, platform::Vec3& position,
                           platform::Quat& rotation) const;
  void GetPointAndRotation(const platform::Vec3& headPosition, const platform::Quat& headRotation, float distance,
                           platform::Vec3& position, platform::Quat& rotation) const;

  PathCursor BeginWalk(const platform::Vec3& headPosition, const platform::Quat& headRotation) const;
  // distance: from the head, never less than at the cursor's last call.
  void WalkTo(PathCursor& cursor, float distance, platform::Vec3& position, platform::Quat& rotation) const;

  // Nodes are kept newest first in a ring so trimming the oldest costs nothing.
  size_t NodeCount() const { return _count; }
  const PathNode& NodeFromNewest(size_t i) const { return _path[(_head + _path.size() - i) % _path.size()]; }
  float PathLength() const { return _pathLength; }
  float RecordSpacing() const { return _recordSpacing; }

 private:
  void Clear();
  void Append(const PathNode& node);
  void DropOldest();

  std::vector<PathNode> _path;  // ring buffer
  size_t _head = 0;             // index of the newest node
  size_t _count = 0;
  float _recordSpacing;
  platform::Vec3 _lastRecordPosition{0};
  float _pathLength = 0;
};

}  // namespace game
