#include "game/gameplay/boosters/TNT.h"

#include "game/core/AudioClipConstants.h"
#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void TNT::Describe(platform::serial::Fields<TNT>& f) {
  f("_visual", &TNT::_visual);
  f("_particleSystem", &TNT::_particleSystem);
}

bool TNT::OnTrainContact() {
  // While the countdown is paused (a bridge opening, the end-of-level wait) the snake is
  // held still: a contact then is not the player's doing.
  if (const TimeCounter* countdown = TimeCounter::Instance(); countdown && countdown->IsPaused()) return false;
  DisableOwnCollider();
  if (platform::SceneObject* visual = _visual.Get()) visual->SetActive(false);
  if (platform::SceneObject* particles = _particleSystem.Get()) particles->SetActive(true);
  DestroyLater();
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sounds = audio->SoundService()) sounds->PlaySound(AudioClipConstants::TNT_EXPLOSION);

  ILevelRun* run = ILevelRun::Current();
  if (!run) return true;
  if (const IPlayerController* player = run->Player(); player && player->IsInvulnerable()) return true;
  run->EndWithCause(eLOSE_CAUSE::EXPLOSION);  // ignored once the level has ended
  return true;
}

}  // namespace game
