#pragma once
// What happens when one snake's head touches another snake: heads decide by level, a
// bigger head bites a smaller snake's body or tail, a head that runs into an equal or
// bigger body bounces back. One handler sits on every segment.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace game {

class SnakeController;
class SnakeLevelSystem;
class SnakeSegmentController;

struct CollisionPair {
  uint64_t A = 0;
  uint64_t B = 0;
  CollisionPair(uint64_t x, uint64_t y) : A(x < y ? x : y), B(x < y ? y : x) {}
  bool operator==(const CollisionPair&) const = default;
  size_t Hash() const { return static_cast<size_t>((A * 397) ^ B); }
};

class SnakeSegmentCollisionHandler : public platform::Component {
 public:
  float _penaltyDurationOverride = 0;

  void SetSnakeController(SnakeController* owner);
  SnakeController* Snake() const { return _snakeController.Get(); }
  SnakeSegmentController* Segment() const { return _segmentController.Get(); }

  // Contacts are taken on enter only: a touch is resolved once when it starts, and a
  // head that stays against a body is not bounced or bitten again each step.
  void OnTriggerEnter(platform::Collider& other) override;

  // Pairs resolved in the current frame; emptied when the frame changes.
  static size_t ResolvedPairCount() { return s_CollisionFrames.size(); }

  static void Describe(platform::serial::Fields<SnakeSegmentCollisionHandler>& f);

 protected:
  void OnCreated() override;

 private:
  void Resolve(SnakeSegmentCollisionHandler& other);
  static bool MarkResolved(const CollisionPair& pair);

  // The pairs of the frame s_CollisionFrame; a reused list, so steady play allocates nothing.
  static inline std::vector<CollisionPair> s_CollisionFrames;
  static inline uint64_t s_CollisionFrame = ~uint64_t{0};

  platform::Ref<SnakeSegmentController> _segmentController;
  platform::Ref<SnakeController> _snakeController;
  platform::Ref<SnakeLevelSystem> _levelSystem;
};

}  // namespace game
