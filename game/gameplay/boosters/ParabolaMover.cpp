#include "game/gameplay/boosters/ParabolaMover.h"

#include "platform/engine/SceneObject.h"

namespace game {

namespace {
// The level's mover, the first one created; a second one is left alone, not destroyed.
platform::Ref<ParabolaMover>& Slot() {
  static platform::Ref<ParabolaMover> slot;
  return slot;
}
}  // namespace

ParabolaMover* ParabolaMover::Instance() { return Slot().Get(); }
void ParabolaMover::OnCreated() {
  if (!Slot()) Slot().Reset(this);
}
void ParabolaMover::OnDestroyed() {
  if (Slot().Get() == this) Slot().Reset();
}

}  // namespace game
