#pragma once
// A snake's visible chain (head, body segments, tail last), its level label and effects,
// as the controller and the segment manager use it.
#include <vector>

namespace game {

class SnakeSegmentController;
class SnakeHeadAnimationController;

class ISnakeView {
 public:
  virtual ~ISnakeView() = default;
  virtual void Initialize() = 0;
  virtual SnakeSegmentController* Head() const = 0;
  virtual SnakeHeadAnimationController* HeadAnimation() const = 0;
  // Body segments in chain order, the tail last; the head is not in it.
  virtual const std::vector<SnakeSegmentController*>& Segments() const = 0;
  virtual SnakeSegmentController* Tail() const = 0;
  virtual SnakeSegmentController* AddBodySegment() = 0;
  virtual bool TryAppendExistingSegment(SnakeSegmentController* segment) = 0;
  virtual bool TryReplaceTail(SnakeSegmentController* segment) = 0;
  virtual void EnsureTailExists() = 0;
  virtual bool TryRemoveLastBodySegment(SnakeSegmentController*& removedSegment) = 0;
  virtual bool TryRemoveSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removed) = 0;
  virtual bool TrySeverSegmentsFrom(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removed) = 0;
  // The segment is done with: out of the chain, and kept for reuse by the view that made
  // it, or destroyed when that view has no pool of its kind.
  virtual void ReleaseSegment(SnakeSegmentController& segment) = 0;
  virtual void UpdateLevelLabel(int level, float progress) = 0;
  virtual void ShowSpeedFX(bool show) = 0;
  virtual void ShowLevelUpFX() = 0;
  virtual void ShowAppearFX() = 0;
};

}  // namespace game
