/*
 * Keeps the head's past poses in a ring buffer and finds a pose at a given distance by walking
 * back from the live head, along straight lines between nodes. Recording adds nodes at the new
 * end, trimming takes them from the old end, and a reset rebuilds the trail from the segments'
 * present places. The path length is the sum of the gaps between nodes, without the stretch from
 * the newest node to the live head. Adding and dropping nodes leave it alone, so their callers
 * must correct it.
 */
#include "game/gameplay/snake/SnakePathTracker.h"

#include <algorithm>

#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/engine/Transform.h"

namespace game {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

// Room for the trail of a long snake from the start, so growing in play reallocates rarely.
SnakePathTracker::SnakePathTracker(float recordSpacing) : _recordSpacing(std::max(recordSpacing, 0.0f)) {
  _path.resize(2048);
}

void SnakePathTracker::Clear() {
  _count = 0;
  _head = 0;
  _pathLength = 0;
}

void SnakePathTracker::Append(const PathNode& node) {
  if (_count == _path.size()) {
    // Grow (rare: only while the snake gets longer); unroll the ring oldest first.
    std::vector<PathNode> grown(_path.size() * 2);
    // NodeFromNewest reads through the old ring and _head, so both change only after the copy. A
    // full ring of 2048 lands in slots 0 to 2047 of 4096, and the new node goes to 2048.
    for (size_t i = 0; i < _count; ++i) grown[i] = NodeFromNewest(_count - 1 - i);
    _path.swap(grown);
    _head = _count - 1;
  }
  _head = _count == 0 ? 0 : (_head + 1) % _path.size();
  _path[_head] = node;
  ++_count;
}

void SnakePathTracker::DropOldest() {
  if (_count > 0) --_count;
}

void SnakePathTracker::Record(const Vec3& position, const Quat& rotation) {
  if (_count == 0) {
    Append({position, rotation});
    _lastRecordPosition = position;
    return;
  }
  const float d = glm::distance(_lastRecordPosition, position);
  // Distance is measured from the last recorded node, so small steps add up: with a spacing of 0.1
  // and straight steps of 0.04, the third is recorded, at 0.12. Turning on the spot records
  // nothing.
  if (d < _recordSpacing) return;
  Append({position, rotation});
  _pathLength += d;
  _lastRecordPosition = position;
}

void SnakePathTracker::Trim(float maxDistance) {
  // Drops whole gaps until the length fits, so the trail can end short of maxDistance: five gaps
  // of 1 with a limit of 3.5 leave 3. Two nodes are kept whatever the limit.
  while (_count > 2 && _pathLength > maxDistance) {
    const float d = glm::distance(NodeFromNewest(_count - 1).Position, NodeFromNewest(_count - 2).Position);
    DropOldest();
    _pathLength = std::max(0.0f, _pathLength - d);
  }
}

void SnakePathTracker::ResetFromView(const platform::Transform& headTransform,
                                     const std::vector<SnakeSegmentController*>* segments) {
  Clear();
  // Walks the segments from last to first, so the last becomes the oldest node and the head, added
  // after them, the newest.
  if (segments)
    for (auto it = segments->rbegin(); it != segments->rend(); ++it)
      if (SnakeSegmentController* s = *it) Append({s->GetTransform().Position(), s->GetTransform().Rotation()});
  Append({headTransform.Position(), headTransform.Rotation()});
  for (size_t i = 0; i + 1 < _count; ++i) _pathLength += glm::distance(NodeFromNewest(i).Position, NodeFromNewest(i + 1).Position);
  _lastRecordPosition = headTransform.Position();
}

void SnakePathTracker::GetPointAndRotation(const platform::Transform& headTransform, float distance, Vec3& position,
                                           Quat& rotation) const {
  GetPointAndRotation(headTransform.Position(), headTransform.Rotation(), distance, position, rotation);
}

void SnakePathTracker::GetPointAndRotation(const Vec3& headPosition, const Quat& headRotation, float distance,
                                           Vec3& position, Quat& rotation) const {
  PathCursor cursor = BeginWalk(headPosition, headRotation);
  WalkTo(cursor, distance, position, rotation);
}

PathCursor SnakePathTracker::BeginWalk(const Vec3& headPosition, const Quat& headRotation) const {
  PathCursor cursor;
  cursor.point = cursor.before = headPosition;
  cursor.rotation = cursor.headRotation = headRotation;
  return cursor;
}

void SnakePathTracker::WalkTo(PathCursor& c, float distance, Vec3& position, Quat& rotation) const {
  // The cursor rests on the last node passed, not on the point returned. With nodes 1 and 2 behind
  // the head, asking for 1.5 leaves it on node 1 with 0.5 to go; asking for 1.8 next goes on from
  // there with 0.8.
  float r = std::max(distance, 0.0f) - c.travelled;
  position = c.point;
  rotation = c.rotation;
  if (r <= math::EPSILON) return;
  for (; c.next < _count; ++c.next) {
    const PathNode& node = NodeFromNewest(c.next);
    const float s = glm::distance(c.point, node.Position);
    // Nodes in the same place are stepped over without dividing by their distance.
    if (s > math::EPSILON) {
      if (r <= s) {
        const float t = std::clamp(r / s, 0.0f, 1.0f);
        position = c.point + (node.Position - c.point) * t;
        rotation = math::Slerp(c.rotation, node.Rotation, t);
        return;
      }
      r -= s;
      c.travelled += s;
    }
    c.before = c.point;
    c.point = node.Position;
    c.rotation = node.Rotation;
  }
  // Past the recorded trail: go on straight back from the last point reached.
  Vec3 direction = c.point - c.before;
  // With no usable direction from the last two points, backwards is taken from the last rotation,
  // then from the head's, then from a fixed axis. The rest of the distance is laid along it: 5
  // asked on a trail of 3 ends 2 beyond the last node.
  if (glm::dot(direction, direction) <= 0) direction = c.rotation * -math::FORWARD;
  if (glm::dot(direction, direction) <= 0) direction = c.headRotation * -math::FORWARD;
  if (glm::dot(direction, direction) <= 0) direction = Vec3(0, 0, -1);
  position = c.point + math::Normalized(direction) * r;
  rotation = c.rotation;
}

}  // namespace game
