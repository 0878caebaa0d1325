/*
 * Carries out the booster effects on whatever level is running at the moment of the call. The
 * short ones look up the player or the countdown, pass on a fixed amount and keep nothing
 * themselves. The compass and the bridge boosters instead run a routine on the level's host and
 * keep its handle, with flags for what they have changed, so that finishing and cancelling can
 * both undo it. Level objects are looked up anew or held through refs across waits, because the
 * level may end in between.
 */
#include "game/gameplay/boosters/BoosterControllers.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BridgeDoorController.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/FollowCamera.h"
#include "platform/tween/Tweens.h"
#include "platform/engine/Time.h"

namespace game {

namespace {
// Null both without a level and for a level without a player, so one check by the caller covers
// both cases.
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

// A second use while the compass is showing replaces the routine, so the time starts again at 15 s
// instead of adding up.
void CompassBooster::Use() {
  ILevelRun* run = ILevelRun::Current();
  if (!run) return;
  run->RoutineHost().StopRoutine(_routine);
  _routine = run->RoutineHost().StartRoutine(Run());
}

// Works in three steps: lists the elements still wanted, groups the positions of the level's
// collectables by element, then deals positions out round by round. Empty when there is no level
// or no objective with a count above zero.
std::vector<IndicatorData> CompassBooster::GatherEntries(int amount) {
  std::vector<IndicatorData> entries;
  ILevelRun* run = ILevelRun::Current();
  if (!run) return entries;
  std::vector<int> wanted;
  for (const ObjectiveModel& o : run->Objectives())
    if (o.ElementCount > 0) wanted.push_back(o.ElementNumber);
  if (wanted.empty()) return entries;

  struct Group {
    int id;
    std::string icon;
    std::vector<platform::Vec3> positions;
    size_t next = 0;
  };
  std::vector<Group> groups;
  const CollectableSystem* database = CollectableSystem::Instance();
  // Finds the group of an element or adds it with its icon. The reference points into the vector,
  // so it holds only until a later call adds a group.
  auto groupOf = [&](int id) -> Group& {
    for (Group& g : groups)
      if (g.id == id) return g;
    const CollectableModel* model = database ? database->GetById(id) : nullptr;
    return groups.emplace_back(Group{id, model ? model->_sprite : std::string(), {}});
  };
  platform::Engine& engine = run->RoutineHost().Owner().GetEngine();
  for (CollectableController* c : engine.FindObjectsOfType<CollectableController>()) {
    if (!c->IsActiveAndEnabled()) continue;
    // A disabled collider is being eaten already.
    if (const auto* sphere = c->Owner().GetComponent<platform::SphereCollider>(); sphere && !sphere->Enabled()) continue;
    // Elements that no objective wants get a group too, but the deal below goes by the wanted list
    // and does not reach them.
    groupOf(c->CollectableId()).positions.push_back(c->GetTransform().Position());
  }
  // Gives wanted elements with no collectable left an empty group, so the deal only looks groups
  // up and adds none.
  for (int id : wanted) groupOf(id);

  // Each objective gets up to amount turns, so one element can fill the whole list when the others
  // run out. With amount 10, two objectives and 3 and 12 collectables, there are 20 turns: the
  // first six alternate, then only the second element yields, ending with 3 and 7 entries.
  const size_t steps = static_cast<size_t>(amount) * wanted.size();
  for (size_t i = 0; i < steps && static_cast<int>(entries.size()) < amount; ++i) {
    Group& g = groupOf(wanted[i % wanted.size()]);
    if (g.next >= g.positions.size()) continue;
    // The cursor belongs to the group, so two objectives for the same element share it and do not
    // show one position twice.
    entries.push_back(IndicatorData{g.positions[g.next++], g.icon, true});
  }
  return entries;
}

platform::Routine CompassBooster::Run() {
  _active = true;
  _timeLeft = SHOW_SECONDS;
  _handedOver = false;
  const std::vector<IndicatorData> entries = GatherEntries(ICON_COUNT);
  if (!entries.empty())
    if (ScreenIndicatorService* indicators = ScreenIndicatorService::Instance()) {
      indicators->Activate(entries);
      // Remembers that this run switched the indicators on; with no entries or no service the time
      // still runs, but its end leaves the indicators alone.
      _handedOver = true;
    }
  for (;;) {
    if (_timeLeft <= 0) {
      if (_handedOver)
        if (ScreenIndicatorService* indicators = ScreenIndicatorService::Instance()) indicators->Deactivate();
      _handedOver = false;
      _active = false;
      co_return;
    }
    TimeCounter* countdown = TimeCounter::Instance();
    // The compass's time stands still while the countdown is paused, for instance during a bridge
    // opening. Without a countdown it runs on.
    if (!countdown || !countdown->IsPaused()) _timeLeft -= platform::Time::DeltaTime();
    co_await platform::WaitNextFrame();
  }
}

// Unlike the normal end, this switches the indicators off whether or not this booster handed any
// over, and also works when no level is left.
void CompassBooster::Cancel() {
  // Stopping by a handle whose host is gone is safe.
  if (ILevelRun* run = ILevelRun::Current()) run->RoutineHost().StopRoutine(_routine);
  _routine = {};
  if (ScreenIndicatorService* indicators = ScreenIndicatorService::Instance()) indicators->Deactivate();
  _handedOver = false;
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
    // Both effects get the same 10 s, so the doubled speed is asked for no longer than the
    // protection.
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
  // The share of the 10 s still left: 4 s gives 0.4.
  return p ? p->InvincibilityTimeLeft() / BOOST_SECONDS : 0.0f;
}

void HourglassBooster::Use() {
  if (TimeCounter* c = TimeCounter::Instance()) c->AddTime(EXTRA_SECONDS);
}

// Does nothing outside play or without a player. The running check must come before the start,
// since a second routine would overwrite the handle and the flags of the first.
void BridgeBooster::Use() {
  ILevelRun* run = ILevelRun::Current();
  if (!run || !run->IsPlaying() || !Player()) return;
  if (_routine.IsRunning()) {
    platform::Log::Info("BridgeBooster: " + _bridgeDoorId + " is already opening; the use is refused");
    return;
  }
  _routine = run->RoutineHost().StartRoutine(Run());
}

// Undoes the stop and the pause according to the flags. They are cleared even when the level is no
// longer playing, so a later call has nothing to undo and cannot touch the next level's player or
// countdown.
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

// Takes about 3 s once the bridge is found: the camera target travels for 1 s, the bridge opens,
// the view rests there for 1 s, and the target travels back for 1 s. Each exit after the player is
// stopped goes through the release.
platform::Routine BridgeBooster::Run() {
  IPlayerController* player = Player();
  if (!player) co_return;
  // Noted before the stop: a player already held by something else leaves the flag false and stays
  // held afterwards. The countdown is treated the same way below.
  _stoppedPlayer = !player->Stopped();
  if (_stoppedPlayer) player->SetStopped(true);
  TimeCounter* countdown = TimeCounter::Instance();
  _pausedCountdown = countdown && !countdown->IsPaused();
  if (_pausedCountdown) countdown->Pause();

  // The current level needs no check here, because a player was found through it and nothing has
  // waited since.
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
  // Refs are kept because the camera, its target, the bridge or the temporary object may be
  // destroyed during the waits; each is asked again before use.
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
    // Read again after the waits, with the starting position as fallback if the followed object is
    // gone.
    const platform::Vec3 back = followed ? followed->Position() : home;
    platform::tween::Move(tempRef->GetTransform(), back, TRAVEL_SECONDS).SetEase(platform::tween::Ease::InOutQuad);
  }
  co_await platform::WaitSeconds(TRAVEL_SECONDS);
  if (platform::FollowCamera* c = cameraRef.Get()) {
    c->follow.Reset(followed.Get());
    c->lookAt.Reset(followed.Get());
  }
  // The snake and the countdown go on only after the camera has its old target back. The temporary
  // object lives one more frame, so it is destroyed when the camera no longer follows it.
  Release();
  co_await platform::WaitNextFrame();
  if (platform::SceneObject* t = tempRef.Get()) engine.Destroy(*t);
}

void BridgeBooster::Cancel() {
  // A booster that was not started has nothing to undo. If its routine has already finished, the
  // release below finds both flags false.
  if (!_routine) return;
  // Stopping by a handle whose host is gone is safe.
  if (ILevelRun* run = ILevelRun::Current()) run->RoutineHost().StopRoutine(_routine);
  _routine = {};
  Release();
}

platform::Routine CoinsBonusController25::GiveCoins(int count) {
  const int coin = VondleGameConstants::ELEMENT_COIN;
  for (int i = 0; i < count; ++i) {
    // Looked up on each pass because the level can end during the wait; the remaining coins are
    // then dropped.
    ILevelRun* run = ILevelRun::Current();
    if (!run) co_return;
    const CollectableSystem* database = CollectableSystem::Instance();
    const CollectableModel* model = database ? database->GetById(coin) : nullptr;
    // Captures nothing and finds the level when it is called, so an icon may land after this
    // routine or its level is gone.
    auto land = [] {
      if (ILevelRun* current = ILevelRun::Current()) current->AddPendingCoins(1);
    };
    if (UIElementMover* mover = UIElementMover::Instance())
      mover->SpawnImage(model ? model->_sprite : std::string(), run->IsTargetElement(coin), land);
    else
      land();  // nothing to fly with: the coin is not lost
    co_await platform::WaitSeconds(INTERVAL);
  }
}

void LevelUpBooster::Use() {
  if (IPlayerBoosterTarget* p = Target()) p->OnLevelUp(1);
}

}  // namespace game
