#include "game/gameplay/boosters/BoosterControllers.h"

#include <algorithm>

#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/IPlayerController.h"
#include "game/gameplay/shell/TimeCounter.h"
#include "platform/engine/Time.h"

namespace game {

namespace {
IPlayerController* Player() {
  GameplaySystem* run = GameplaySystem::Instance();
  return run ? run->Player() : nullptr;
}
}  // namespace

void MagnetBooster::Use() {
  if (IPlayerController* p = Player()) p->ActivateMagnet(MAGNET_TIME);
}
bool MagnetBooster::InUse() const {
  IPlayerController* p = Player();
  return p && p->IsMagnetActive();
}
float MagnetBooster::Progress() const {
  IPlayerController* p = Player();
  return p ? std::clamp(p->MagnetProgress(15), 0.0f, 1.0f) : 0.0f;
}

void CompassBooster::Use() {
  GameplaySystem* run = GameplaySystem::Instance();
  if (!run) return;
  run->StopRoutine(_routine);
  _routine = run->StartRoutine(Run());
}

platform::Routine CompassBooster::Run() {
  _active = true;
  _timeLeft = SHOW_SECONDS;
  // The screen indicators come with the HUD's indicator service; the time runs all the same.
  for (;;) {
    if (_timeLeft <= 0) {
      _active = false;
      co_return;
    }
    TimeCounter* countdown = TimeCounter::Instance();
    if (!countdown || !countdown->IsPaused()) _timeLeft -= platform::Time::DeltaTime();
    co_await platform::WaitNextFrame();
  }
}

void CompassBooster::Cancel() {
  // Stopping by a handle whose host is gone is safe.
  if (GameplaySystem* run = GameplaySystem::Instance()) run->StopRoutine(_routine);
  _routine = {};
  _active = false;
}

void FreezeTimeBooster::Use() {
  if (TimeCounter* c = TimeCounter::Instance()) c->Freeze(FREEZE_SECONDS);
}
bool FreezeTimeBooster::InUse() const {
  TimeCounter* c = TimeCounter::Instance();
  return c && c->TimeLeft() > 0;
}
float FreezeTimeBooster::Progress() const {
  TimeCounter* c = TimeCounter::Instance();
  return c ? c->TimeLeft() / FREEZE_SECONDS : 0.0f;
}

void SpeedBoostBooster::Use() {
  if (IPlayerController* p = Player()) p->ActivateSpeedBoost(SPEED_MULTIPLIER, BOOST_SECONDS);
}

void RewindBooster::Use() {
  if (IPlayerController* p = Player()) p->ActivateRewind();
}

void RemoveWagonsBooster::Use() {
  if (IPlayerController* p = Player()) p->RemoveLastSegments(WAGONS_TO_REMOVE);
}

void InvincibilityBooster::Use() {
  if (IPlayerController* p = Player()) {
    p->ActivateSpeedBoost(SPEED_MULTIPLIER, BOOST_SECONDS);
    p->ActivateInvulnerability(BOOST_SECONDS);
  }
}
bool InvincibilityBooster::InUse() const {
  IPlayerController* p = Player();
  return p && p->InvincibilityTimeLeft() > 0;
}
float InvincibilityBooster::Progress() const {
  IPlayerController* p = Player();
  return p ? p->InvincibilityTimeLeft() / BOOST_SECONDS : 0.0f;
}

void HourglassBooster::Use() {
  if (TimeCounter* c = TimeCounter::Instance()) c->AddTime(EXTRA_SECONDS);
}

void BridgeBooster::Use() {
  IPlayerController* p = Player();
  if (!p) return;
  // No bridge or door with this id in the level: nothing to open, so play goes on.
  p->SetStopped(false);
  if (TimeCounter* c = TimeCounter::Instance()) c->Resume();
}

void BridgeBooster::Cancel() {
  if (!_routine) return;
  if (GameplaySystem* run = GameplaySystem::Instance()) run->StopRoutine(_routine);
  _routine = {};
  if (IPlayerController* p = Player()) p->SetStopped(false);
  if (TimeCounter* c = TimeCounter::Instance()) c->Resume();
}

void LevelUpBooster::Use() {
  if (IPlayerController* p = Player()) p->OnLevelUp(1);
}

}  // namespace game
