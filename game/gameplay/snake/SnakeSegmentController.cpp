/*
 * Places a body segment and passes an animation wave down the chain of next segments. Each segment
 * plays its own animation and, when that ends, starts the next one; two flags keep the hand-over
 * to once per wave. Resetting cuts the links, so a reused segment carries nothing over from its
 * former chain.
 */
#include "game/gameplay/snake/SnakeSegmentController.h"

#include "game/gameplay/snake/SnakeView.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void SnakeSegmentController::Describe(platform::serial::Fields<SnakeSegmentController>& f) {
  f("_visual", &SnakeSegmentController::_visual);
  f("_length", &SnakeSegmentController::_length);
  f("_collectibleAtDestroy", &SnakeSegmentController::_collectibleAtDestroy);
  f("_splashColor", &SnakeSegmentController::_splashColor);
  f("_segmentRole", &SnakeSegmentController::_segmentRole);
}

void SnakeSegmentController::OnCreated() { _rigidbody.Reset(GetComponent<platform::Rigidbody>()); }

void SnakeSegmentController::OnDestroyed() {
  // The view is told to drop this segment before the object is gone.
  if (SnakeView* view = _chainView.Get()) view->ForgetSegment(this);
}

void SnakeSegmentController::ResetForReuse() {
  // Cleared before the object goes off, so a pulse it stops passes the wave to nobody.
  NextSegment.Reset();
  _chainView.Reset();
  _isAnimating = false;
  _hasTriggeredChain = false;
}

void SnakeSegmentController::PlaceAt(const platform::Vec3& position, const platform::Quat& rotation) {
  platform::Rigidbody* body = _rigidbody.Get();
  // Without a body, or with a kinematic one, the pose is written straight to the transform; other
  // bodies are moved through physics.
  if (!body || body->isKinematic) {
    GetTransform().SetPositionAndRotation(position, rotation);
    return;
  }
  body->MovePosition(position);
  body->MoveRotation(rotation);
}

void SnakeSegmentController::PlayAnimationChain() {
  if (_isAnimating) return;
  _hasTriggeredChain = false;
  // A switched-off segment hands the wave on at once, so with the middle one of three off, the
  // third still plays.
  if (!IsActiveAndEnabled()) {
    TriggerChainAdvance();
    return;
  }
  // Driven by the animation's tweens, not a routine: a wave down the body allocates nothing.
  _isAnimating = true;
  ISnakeSegmentAnimation* animation = GetComponent<ISnakeSegmentAnimation>();
  // The flag above must be set first, because AnimationEnded does nothing without it. A missing
  // animation, or one that does not start, ends here so the wave goes on.
  if (!animation || !animation->Play()) AnimationEnded();
}

void SnakeSegmentController::AnimationEnded() {
  // Ignores an end reported twice, or one that comes after ResetForReuse.
  if (!_isAnimating) return;
  _isAnimating = false;
  TriggerChainAdvance();
}

void SnakeSegmentController::TriggerChainAdvance() {
  if (_hasTriggeredChain) return;
  _hasTriggeredChain = true;
  if (SnakeSegmentController* next = NextSegment.Get()) next->PlayAnimationChain();
}

}  // namespace game
