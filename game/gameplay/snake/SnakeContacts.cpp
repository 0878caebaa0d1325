/*
 * Decides what happens when a snake's head touches a part of another snake. A trigger contact is
 * filtered first, then entered in a table shared by all handlers so that a pair is settled once
 * per frame, and finally resolved by comparing the two snakes' levels. The outcome is carried out
 * by the snake controllers: elimination, cut segments or a penalty.
 */
#include "game/gameplay/snake/SnakeContacts.h"

#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
// The slot fills the upper 32 bits and the generation the lower: slot 3, generation 2 gives
// 0x300000002. An object that reuses a slot with a new generation thus gets a different key.
uint64_t Key(const platform::Object& o) { return (uint64_t{o.Id().slot} << 32) | o.Id().generation; }
}  // namespace

void SnakeSegmentCollisionHandler::Describe(platform::serial::Fields<SnakeSegmentCollisionHandler>& f) {
  f("_penaltyDurationOverride", &SnakeSegmentCollisionHandler::_penaltyDurationOverride);
}

void SnakeSegmentCollisionHandler::OnCreated() {
  _segmentController.Reset(GetComponent<SnakeSegmentController>());
  if (s_CollisionFrames.capacity() < 64) s_CollisionFrames.reserve(64);
  // An owner set beforehand is kept; the parent search is the fallback.
  if (!_snakeController) SetSnakeController(Owner().GetComponentInParent<SnakeController>());
}

void SnakeSegmentCollisionHandler::SetSnakeController(SnakeController* owner) {
  _snakeController.Reset(owner);
  _levelSystem.Reset(owner ? owner->GetComponent<SnakeLevelSystem>() : nullptr);
}

bool SnakeSegmentCollisionHandler::MarkResolved(const CollisionPair& pair) {
  const uint64_t frame = platform::Time::FrameCount();
  // The first contact of a new frame empties the table, so the same pair can be settled again
  // then.
  if (frame != s_CollisionFrame) {
    s_CollisionFrame = frame;
    s_CollisionFrames.clear();
  }
  for (const CollisionPair& p : s_CollisionFrames)
    if (p == pair) return false;
  s_CollisionFrames.push_back(pair);
  return true;
}

void SnakeSegmentCollisionHandler::OnTriggerEnter(platform::Collider& collider) {
  if (const TimeCounter* countdown = TimeCounter::Instance(); countdown && countdown->IsPaused()) return;
  SnakeSegmentController* mine = _segmentController.Get();
  SnakeController* me = _snakeController.Get();
  if (!mine || mine->SegmentRole() != SnakeSegmentRole::Head || !me || me->IsEliminated()) return;
  SnakeSegmentCollisionHandler* other = collider.GetComponent<SnakeSegmentCollisionHandler>();
  if (!other) return;
  SnakeController* them = other->_snakeController.Get();
  if (!them || them == me || them->IsEliminated() || !other->_segmentController) return;
  // Marking comes after the filters, so ignored contacts take no entry. A pair spared for
  // invulnerability in Resolve does use up its turn for this frame.
  if (!MarkResolved(CollisionPair(Key(*mine), Key(*other->_segmentController)))) return;
  Resolve(*other);
}

void SnakeSegmentCollisionHandler::Resolve(SnakeSegmentCollisionHandler& other) {
  SnakeController& me = *_snakeController;
  SnakeController& them = *other._snakeController;
  // Whichever side reports first, an invulnerable snake neither bites nor is bitten.
  if (me.IsInvulnerable() || them.IsInvulnerable()) return;
  const SnakeLevelSystem* otherLevels = other._levelSystem.Get();
  const int myLevel = _levelSystem ? _levelSystem->CurrentLevel() : 0;
  const int theirLevel = otherLevels ? otherLevels->CurrentLevel() : 0;
  SnakeSegmentController& touched = *other._segmentController;
  if (touched.SegmentRole() == SnakeSegmentRole::Head) {
    // Equal heads leave both snakes unharmed. At 8 against 3 the snake with 3 is eliminated,
    // whichever of the two reported.
    if (myLevel == theirLevel) return;
    if (myLevel > theirLevel) {
      me.NotifyHeadConsumed();
      them.EliminateSnake();
    } else {
      them.NotifyHeadConsumed();
      me.EliminateSnake();
    }
    return;
  }
  // A body bite needs a strictly higher level: 30 against 30 cuts nothing and restricts the biter
  // instead. A positive override replaces the snake's own duration, and a duration of 0 means no
  // penalty.
  if (theirLevel >= myLevel) {
    const float duration = _penaltyDurationOverride > 0 ? _penaltyDurationOverride : me.GetCollisionPenaltyDuration();
    if (duration > 0) me.TriggerLevelRestrictionPenalty(duration);
    return;
  }
  me.NotifyHeadConsumed();
  // In a chain of seven entries, a bite at index 3 removes entries 3, 4 and 5 and keeps the tail.
  if (touched.SegmentRole() == SnakeSegmentRole::Tail) them.RemoveLastSegments(1);
  else them.RemoveBodySegmentsFrom(&touched);
}

}  // namespace game
