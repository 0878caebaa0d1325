#include "game/gameplay/boosters/BoosterControllers.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/services/TimeCounter.h"
#include "platform/engine/Time.h"

namespace game {

namespace {
IPlayerController* Player() {
  ILevelRun* run = ILevelRun::Current();
  return run ? run->Player() : nullptr;
}
// What the boosters do to the player goes through its booster part.
IPlayerBoosterTarget* Target() { return Player(); }
}  // namespace

void MagnetBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->ActivateMagnet(MAGNET_TIME);
}
bool MagnetBooster::InUse() const {
  IPlayerBoosterTarget* p = Target();
  return p && p->IsMagnetActive();
}
float MagnetBooster::Progress() const {
  IPlayerBoosterTarget* p = Target();
  return p ? std::clamp(p->MagnetProgress(15), 0.0f, 1.0f) : 0.0f;
}

void CompassBooster::Use() {
  ILevelRun* run = ILevelRun::Current();
  if (!run) return;
  run->RoutineHost().StopRoutine(_routine);
  _routine = run->RoutineHost().StartRoutine(Run());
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
  if (ILevelRun* run = ILevelRun::Current()) run->RoutineHost().StopRoutine(_routine);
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
  if (IPlayerBoosterTarget* p = Target()) p->ActivateSpeedBoost(SPEED_MULTIPLIER, BOOST_SECONDS);
}

void RewindBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->ActivateRewind();
}

void RemoveWagonsBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->RemoveLastSegments(WAGONS_TO_REMOVE);
}

void InvincibilityBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) {
    p->ActivateSpeedBoost(SPEED_MULTIPLIER, BOOST_SECONDS);
    p->ActivateInvulnerability(BOOST_SECONDS);
  }
}
bool InvincibilityBooster::InUse() const {
  IPlayerBoosterTarget* p = Target();
  return p && p->InvincibilityTimeLeft() > 0;
}
float InvincibilityBooster::Progress() const {
  IPlayerBoosterTarget* p = Target();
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
  if (ILevelRun* run = ILevelRun::Current()) run->RoutineHost().StopRoutine(_routine);
  _routine = {};
  if (IPlayerController* p = Player()) p->SetStopped(false);
  if (TimeCounter* c = TimeCounter::Instance()) c->Resume();
}

void LevelUpBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->OnLevelUp(1);
}

}  // namespace game
