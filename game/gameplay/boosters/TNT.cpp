#include "game/gameplay/boosters/TNT.h"

#include "game/core/AudioClipConstants.h"
#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/serial/Serial.h"

namespace game {

void TNT::Describe(platform::serial::Fields<TNT>& f) {
  f("_visual", &TNT::_visual);
  f("_particleSystem", &TNT::_particleSystem);
}

void TNT::OnCreated() {
  _collider.Reset(GetComponent<platform::Collider>());
  if (platform::Collider* c = _collider.Get()) c->isTrigger = false;
}

void TNT::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.collider) Touch(*collision.collider);
}

void TNT::OnTriggerEnter(platform::Collider& other) { Touch(other); }

void TNT::Touch(const platform::Collider& other) {
  if (_exploded || !other.Owner().CompareTag(VondleGameConstants::TrainTag)) return;
  // While the countdown is paused (a bridge opening, the end-of-level wait) the snake is
  // held still: a contact then is not the player's doing.
  if (const TimeCounter* countdown = TimeCounter::Instance(); countdown && countdown->IsPaused()) return;
  _exploded = true;
  if (platform::Collider* c = _collider.Get()) c->SetEnabled(false);
  if (platform::SceneObject* visual = _visual.Get()) visual->SetActive(false);
  if (platform::SceneObject* particles = _particleSystem.Get()) particles->SetActive(true);
  StartRoutine(DestroyLater());
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sounds = audio->SoundService()) sounds->PlaySound(AudioClipConstants::TNT_EXPLOSION);

  ILevelRun* run = ILevelRun::Current();
  if (!run) return;
  if (const IPlayerController* player = run->Player(); player && player->IsInvulnerable()) return;
  run->EndWithCause(eLOSE_CAUSE::EXPLOSION);  // ignored once the level has ended
}

platform::Routine TNT::DestroyLater() {
  co_await platform::WaitSeconds(DESTROY_DELAY);
  Owner().GetEngine().Destroy(Owner());
}

}  // namespace game
