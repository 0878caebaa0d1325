#include "game/gameplay/boosters/BoosterControllers.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/services/TimeCounter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/FollowCamera.h"
#include "platform/tween/Tweens.h"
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
  ILevelRun* run = ILevelRun::Current();
  if (!run || !run->IsPlaying() || !Player()) return;
  if (_routine.IsRunning()) {
    platform::Log::Info("BridgeBooster: " + _bridgeDoorId + " is already opening; the use is refused");
    return;
  }
  _routine = run->RoutineHost().StartRoutine(Run());
}

void BridgeBooster::Release() {
  ILevelRun* run = ILevelRun::Current();
  const bool playing = run && run->IsPlaying();
  if (_stoppedPlayer && playing)
    if (IPlayerController* p = Player()) p->SetStopped(false);
  if (_pausedCountdown && playing)
    if (TimeCounter* c = TimeCounter::Instance()) c->Resume();
  _stoppedPlayer = false;
  _pausedCountdown = false;
}

platform::Routine BridgeBooster::Run() {
  IPlayerController* player = Player();
  if (!player) co_return;
  _stoppedPlayer = !player->Stopped();
  if (_stoppedPlayer) player->SetStopped(true);
  TimeCounter* countdown = TimeCounter::Instance();
  _pausedCountdown = countdown && !countdown->IsPaused();
  if (_pausedCountdown) countdown->Pause();

  platform::Engine& engine = ILevelRun::Current()->RoutineHost().Owner().GetEngine();
  BridgeDoorController* bridge = nullptr;
  for (BridgeDoorController* b : engine.FindObjectsOfType<BridgeDoorController>())
    if (b->BridgeDoorId == _bridgeDoorId && b->IsActiveAndEnabled()) {
      bridge = b;
      break;
    }
  if (!bridge) {
    Release();
    co_return;
  }

  platform::FollowCamera* camera = engine.FindObjectOfType<platform::FollowCamera>();
  platform::Ref<platform::Transform> followed(camera ? camera->follow.Get() : nullptr);
  platform::Ref<platform::FollowCamera> cameraRef(camera);
  const platform::Vec3 home = followed ? followed->Position() : platform::Vec3(0);
  platform::SceneObject& temp = engine.CreateObject(std::string(TEMP_TARGET_NAME));
  platform::Ref<platform::SceneObject> tempRef(&temp);
  temp.GetTransform().SetPosition(home);
  if (camera) {
    camera->follow.Reset(&temp.GetTransform());
    camera->lookAt.Reset(&temp.GetTransform());
  }
  co_await platform::WaitNextFrame();

  platform::Ref<BridgeDoorController> bridgeRef(bridge);
  if (tempRef && bridgeRef)
    platform::tween::Move(tempRef->GetTransform(), bridgeRef->Owner().GetTransform().Position(), TRAVEL_SECONDS)
        .SetEase(platform::tween::Ease::InOutQuad);
  co_await platform::WaitSeconds(TRAVEL_SECONDS);
  if (BridgeDoorController* b = bridgeRef.Get()) b->Open();
  co_await platform::WaitSeconds(TRAVEL_SECONDS);
  if (tempRef) {
    const platform::Vec3 back = followed ? followed->Position() : home;
    platform::tween::Move(tempRef->GetTransform(), back, TRAVEL_SECONDS).SetEase(platform::tween::Ease::InOutQuad);
  }
  co_await platform::WaitSeconds(TRAVEL_SECONDS);
  if (platform::FollowCamera* c = cameraRef.Get()) {
    c->follow.Reset(followed.Get());
    c->lookAt.Reset(followed.Get());
  }
  Release();
  co_await platform::WaitNextFrame();
  if (platform::SceneObject* t = tempRef.Get()) engine.Destroy(*t);
}

void BridgeBooster::Cancel() {
  if (!_routine) return;
  // Stopping by a handle whose host is gone is safe.
  if (ILevelRun* run = ILevelRun::Current()) run->RoutineHost().StopRoutine(_routine);
  _routine = {};
  Release();
}

void LevelUpBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->OnLevelUp(1);
}

}  // namespace game
