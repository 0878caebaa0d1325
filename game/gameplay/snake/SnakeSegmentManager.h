/*
 * Keeps a chain's spacing multipliers and a small cache beside a reference to the view, which
 * holds the segments themselves. Create it with a view, call Initialize, then UpdateSegments as
 * the head moves; edits made through this class renew the cache themselves. The spacing set here
 * decides both where segments lie and how long a trail they need.
 */
#pragma once
// Knows the chain through the view, gives each segment its spacing, lays the chain on
// the head's trail after every physics step and forwards edits of the chain to the view.
#include <vector>

#include "game/gameplay/snake/ISnakeView.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class PointAllocator;
class SnakePathTracker;
class SnakeSegmentController;

class SnakeSegmentManager {
 public:
  // Has no view and a multiplier of 0, so it acts as an empty chain.
  SnakeSegmentManager() = default;
  SnakeSegmentManager(ISnakeView* view, float spacingMultiplier);

  SnakeSegmentController* Head() const;
  SnakeSegmentController* Tail() const;
  // The view's own list, without the head; null when there is no view.
  const std::vector<SnakeSegmentController*>* Segments() const;
  PointAllocator* GetPointAllocator() const { return _pointAllocator.Get(); }
  int SegmentCount() const { return _currentSegmentCount; }
  platform::Transform* TailTransform() const;

  void Initialize();
  void Refresh();
  void SetSpacingScale(float scaleMultiplier);
  float SpacingMultiplier() const { return _currentSpacingMultiplier; }

  float GetSegmentSpacing(const SnakeSegmentController* segment) const;
  float GetHeadSegmentSpacing() const;
  float GetTailSegmentSpacing() const;
  float GetSegmentSpacing(float segmentLength) const;
  float GetDistanceToTail() const;
  bool TryGetMaxPathDistance(float& maxDistance) const;

  void UpdateSegments(const SnakePathTracker* pathTracker, const platform::Transform& headTransform,
                      const platform::Rigidbody* rigidBody);

  SnakeSegmentController* AddBodySegment();
  bool TryAppendExistingSegment(SnakeSegmentController* segment);
  bool TryReplaceTail(SnakeSegmentController* segment);
  void EnsureTailExists();
  // The list may be null when the caller does not need the removed segments.
  bool TryRemoveLastSegments(int count, std::vector<SnakeSegmentController*>* removedSegments);
  bool TryRemoveSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removedSegments);
  bool TrySeverSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removedSegments);
  void CollectSegmentsForCleanup(std::vector<SnakeSegmentController*>& buffer, bool includeHead) const;
  ISnakeView* View() const;

 private:
  platform::Ref<ISnakeView> _view;
  // Must stay declared before the current multiplier, whose initial value is read from it in the
  // constructor.
  float _baseSpacingMultiplier = 0;
  float _currentSpacingMultiplier = 0;
  platform::Ref<PointAllocator> _pointAllocator;
  // As of the last Refresh, not read live from the view.
  int _currentSegmentCount = 0;
};

}  // namespace game
