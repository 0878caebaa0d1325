/*
 * Turns the chain into distances along the head's trail and moves each segment to its place there.
 * The view holds the list of segments; this code reads it anew for spacing and placement and
 * caches just the segment count and the tail's point allocator. An edit goes to the view first
 * and, once it succeeds, ends in Refresh, which renews both cached values. Without a view the head
 * and tail come back null, edits do nothing and nothing is placed.
 */
#include "game/gameplay/snake/SnakeSegmentManager.h"

#include <algorithm>

#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/Followers.h"
#include "game/gameplay/snake/SnakePathTracker.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace game {

ISnakeView* SnakeSegmentManager::View() const { return _view.Get(); }

// A negative multiplier becomes 0, which collapses the chain onto the head's position. The current
// multiplier starts equal to the base, as if the scale were 1.
SnakeSegmentManager::SnakeSegmentManager(ISnakeView* view, float spacingMultiplier)
    : _view(view), _baseSpacingMultiplier(std::max(spacingMultiplier, 0.0f)), _currentSpacingMultiplier(_baseSpacingMultiplier) {}

SnakeSegmentController* SnakeSegmentManager::Head() const { return View() ? View()->Head() : nullptr; }
SnakeSegmentController* SnakeSegmentManager::Tail() const { return View() ? View()->Tail() : nullptr; }
const std::vector<SnakeSegmentController*>* SnakeSegmentManager::Segments() const { return View() ? &View()->Segments() : nullptr; }
platform::Transform* SnakeSegmentManager::TailTransform() const {
  SnakeSegmentController* tail = Tail();
  return tail ? &tail->GetTransform() : nullptr;
}

void SnakeSegmentManager::Initialize() {
  if (View()) View()->Initialize();
  Refresh();
}

// An edit can change which segment is the tail, so the allocator is looked up again along with the
// count. A chain changed directly on the view needs this call before SegmentCount or
// TryGetMaxPathDistance is read.
void SnakeSegmentManager::Refresh() {
  _currentSegmentCount = View() ? static_cast<int>(View()->Segments().size()) : 0;
  SnakeSegmentController* tail = Tail();
  _pointAllocator.Reset(tail ? tail->GetComponent<PointAllocator>() : nullptr);
}

void SnakeSegmentManager::SetSpacingScale(float scaleMultiplier) {
  // Scales the base, not the current value, so repeated calls do not pile up: base 0.5 with scale
  // 2 gives 1 however often it is set.
  _currentSpacingMultiplier = std::max(scaleMultiplier, 0.0f) * _baseSpacingMultiplier;
}

float SnakeSegmentManager::GetSegmentSpacing(float segmentLength) const {
  // A length of 0 or less counts as 1. At multiplier 0.5, length 2 takes 1 and length 0 takes 0.5.
  return (segmentLength > 0 ? segmentLength : 1.0f) * std::max(_currentSpacingMultiplier, 0.0f);
}
float SnakeSegmentManager::GetSegmentSpacing(const SnakeSegmentController* segment) const {
  return GetSegmentSpacing(segment ? segment->RawLength() : 1.0f);
}
float SnakeSegmentManager::GetHeadSegmentSpacing() const { return GetSegmentSpacing(Head()); }
float SnakeSegmentManager::GetTailSegmentSpacing() const { return GetSegmentSpacing(Tail()); }

// Adds the head's spacing and that of each segment but the last, the same sum UpdateSegments
// reaches at the tail. A head and three segments, all of length 2 at multiplier 1, give 2 + 2 + 2
// = 6.
float SnakeSegmentManager::GetDistanceToTail() const {
  if (!View() || View()->Segments().empty()) return 0;
  const auto& segments = View()->Segments();
  float d = GetHeadSegmentSpacing();
  for (size_t i = 0; i + 1 < segments.size(); ++i) d += GetSegmentSpacing(segments[i]);
  return d;
}

bool SnakeSegmentManager::TryGetMaxPathDistance(float& maxDistance) const {
  maxDistance = 0;
  if (_currentSegmentCount <= 0) return false;
  // The middle value is the spacing of a segment of length 1. The result leaves two of the largest
  // spacings beyond the tail: with a tail at 6 and a largest spacing of 2, it is 10.
  const float largest = std::max({GetHeadSegmentSpacing(), std::max(_currentSpacingMultiplier, 0.0f), GetTailSegmentSpacing()});
  maxDistance = GetDistanceToTail() + 2 * largest;
  return true;
}

void SnakeSegmentManager::UpdateSegments(const SnakePathTracker* pathTracker, const platform::Transform& headTransform,
                                         const platform::Rigidbody* rigidBody) {
  if (!View() || !pathTracker) return;
  const platform::Vec3 headPosition = headTransform.Position();
  const platform::Quat headRotation = headTransform.Rotation();
  if (SnakeSegmentController* head = View()->Head()) {
    const platform::Rigidbody* own = head->GetComponent<platform::Rigidbody>();
    // A head that carries the given body is left where it is; one without a body, or with another,
    // is put at the head transform.
    if (!own || own != rigidBody) head->PlaceAt(headPosition, headRotation);
  }
  // One walk down the trail for the whole chain: each segment continues from where the
  // one before it was found, so the cost is the chain plus the trail, not their product.
  PathCursor cursor = pathTracker->BeginWalk(headPosition, headRotation);
  float d = GetHeadSegmentSpacing();
  for (SnakeSegmentController* s : View()->Segments()) {
    if (s) {
      platform::Vec3 position;
      platform::Quat rotation;
      pathTracker->WalkTo(cursor, std::max(d, 0.0f), position, rotation);
      s->PlaceAt(position, rotation);
    }
    // A null entry still takes the spacing of length 1, so those behind it keep their distance.
    d += GetSegmentSpacing(s);
  }
}

SnakeSegmentController* SnakeSegmentManager::AddBodySegment() {
  SnakeSegmentController* segment = View() ? View()->AddBodySegment() : nullptr;
  if (segment) Refresh();
  return segment;
}

bool SnakeSegmentManager::TryAppendExistingSegment(SnakeSegmentController* segment) {
  const bool ok = View() && View()->TryAppendExistingSegment(segment);
  if (ok) Refresh();
  return ok;
}

bool SnakeSegmentManager::TryReplaceTail(SnakeSegmentController* segment) {
  const bool ok = View() && View()->TryReplaceTail(segment);
  if (ok) Refresh();
  return ok;
}

void SnakeSegmentManager::EnsureTailExists() {
  if (View()) View()->EnsureTailExists();
  Refresh();
}

bool SnakeSegmentManager::TryRemoveLastSegments(int count, std::vector<SnakeSegmentController*>* removedSegments) {
  // Refused before the list is cleared, so the caller's list stays as it was.
  if (count <= 0 || !View()) return false;
  if (removedSegments) removedSegments->clear();
  int removed = 0;
  while (removed < count) {
    SnakeSegmentController* segment = nullptr;
    // Running out early is still a success: asked for five with three to give, it removes three
    // and returns true.
    if (!View()->TryRemoveLastBodySegment(segment)) break;
    ++removed;
    if (removedSegments) removedSegments->push_back(segment);
  }
  if (removed > 0) Refresh();
  return removed > 0;
}

bool SnakeSegmentManager::TryRemoveSegmentsFrom(SnakeSegmentController* start, std::vector<SnakeSegmentController*>* removed) {
  const bool ok = View() && View()->TryRemoveSegmentsFrom(start, removed);
  if (ok) Refresh();
  return ok;
}

bool SnakeSegmentManager::TrySeverSegmentsFrom(SnakeSegmentController* start, std::vector<SnakeSegmentController*>* removed) {
  const bool ok = View() && View()->TrySeverSegmentsFrom(start, removed);
  if (ok) Refresh();
  return ok;
}

// Adds to the buffer without clearing it, the head first when asked for, then the chain in order.
void SnakeSegmentManager::CollectSegmentsForCleanup(std::vector<SnakeSegmentController*>& buffer, bool includeHead) const {
  if (!View()) return;
  if (includeHead)
    if (SnakeSegmentController* head = View()->Head()) buffer.push_back(head);
  for (SnakeSegmentController* s : View()->Segments())
    if (s) buffer.push_back(s);
}

}  // namespace game
