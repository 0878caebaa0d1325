/*
 * Opens one bridge or door when its booster's routine calls for it. The animator is looked up once
 * at creation and kept as a ref; opening then plays the sound, clears the barriers and sets the
 * animator flag. Nothing here closes it again.
 */
#include "game/gameplay/boosters/BridgeDoorController.h"

#include "game/gameplay/services/AudioSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"

namespace game {

void BridgeDoorController::Describe(platform::serial::Fields<BridgeDoorController>& f) {
  f("BridgeDoorId", &BridgeDoorController::BridgeDoorId);
  f("_objectsToDeactivate", &BridgeDoorController::_objectsToDeactivate);
}

void BridgeDoorController::OnCreated() { _animator.Reset(Owner().GetComponent<platform::Animator>()); }

// Sound, barriers and animator are independent: a missing one is skipped and the others still take
// effect. A second call would play the sound again but leave the same end state.
void BridgeDoorController::Open() {
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sounds = audio->SoundService()) sounds->PlaySound(UNLOCK_SOUND);
  for (auto& object : _objectsToDeactivate)
    if (platform::SceneObject* o = object.Get()) o->SetActive(false);
  if (platform::Animator* animator = _animator.Get()) animator->SetBool("opened", true);
}

}  // namespace game
