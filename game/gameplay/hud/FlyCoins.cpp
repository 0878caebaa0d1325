/*
 * Flies coins to the coin counter as icons and credits them when they land. GiveCoins cuts an
 * amount into batches, enters each in _inFlight through Launch and lets UIElementMover carry an
 * icon whose landing calls Land. Land takes the entry out and hands its coins to UpdateCoins,
 * which pays into the pending coins during a level and into the purse otherwise. An entry in the
 * list means a batch is still owed, so OnDestroyed pays whatever is left there.
 */
#include "game/gameplay/hud/FlyCoins.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/kernel/logging/Debug.h"
#include "game/core/AudioClipConstants.h"
#include "game/core/ICoinsDisplay.h"
#include "game/core/ILevelHud.h"
#include "game/core/ILevelRun.h"
#include "game/core/PlayerRecordService.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// The view points into the object's own name, so it must not be kept longer than the object.
std::string_view NameOf(const platform::Transform* t) { return t ? std::string_view(t->Owner().Name()) : "null"; }

// A missing collectable system, a missing coin model and an empty sprite name all lead to the
// fallback.
std::string CoinSprite() {
  if (CollectableSystem* collectables = CollectableSystem::Instance())
    if (const CollectableModel* coin = collectables->GetById(VondleGameConstants::ELEMENT_COIN))
      if (!coin->_sprite.empty()) return coin->_sprite;
  return FlyCoins::FALLBACK_COIN_SPRITE;
}
}  // namespace

// The debug lines go through the game's logging facade, which prints nothing; their
// pieces are handed over unjoined, so a flight costs no text.

FlyCoins* FlyCoins::Instance() { return platform::Instance<FlyCoins>::Get(); }

void FlyCoins::Describe(platform::serial::Fields<FlyCoins>& f) { f("_mainMenu", &FlyCoins::_mainMenu); }

void FlyCoins::OnCreated() {
  platform::Instance<FlyCoins>::Claim(*this);
  _inFlight.reserve(32);
}

void FlyCoins::OnDestroyed() {
  // The mover drops its icons unlanded when the scene goes: what they carry is credited
  // here, where it would have landed.
  if (PlayerRecordService* records = PlayerRecordService::Instance()) {
    // The destination noted at launch decides here, so the payment does not depend on whether the
    // level's run is still registered during teardown.
    for (const Flight& flight : _inFlight) {
      if (flight.toPending)
        records->Change<PendingRewardsSection>("coins flown",
                                               [&](PendingRewardsSection& p) { p.PendingCoins += flight.coins; });
      else
        records->Credit(flight.coins, "coins flown");
    }
  }
  _inFlight.clear();
  platform::Instance<FlyCoins>::Release(*this);
}

int FlyCoins::CoinsInFlight() const {
  int coins = 0;
  for (const Flight& flight : _inFlight) coins += flight.coins;
  return coins;
}

// Flights are found by id because positions in the list shift whenever an earlier one lands.
uint64_t FlyCoins::Launch(int coins) {
  const uint64_t id = _nextFlight++;
  _inFlight.push_back({id, coins, ILevelRun::Current() != nullptr});
  return id;
}

// An id no longer in the list does nothing, so a batch cannot be paid twice. The amount is copied
// out before the entry is erased.
void FlyCoins::Land(uint64_t id) {
  for (size_t i = 0; i < _inFlight.size(); ++i)
    if (_inFlight[i].id == id) {
      const int coins = _inFlight[i].coins;
      _inFlight.erase(_inFlight.begin() + static_cast<std::ptrdiff_t>(i));
      UpdateCoins(coins);
      return;
    }
}

// Large amounts leave in large batches and the rest trickles. For 120 that is 50, then 25, then
// eight times 5, then five single coins: 15 flights. A batch is never larger than a positive
// remainder.
int FlyCoins::CoinBatch(int left) { return left > 100 ? 50 : left > 50 ? 25 : left >= 6 ? 5 : 1; }

platform::Routine FlyCoins::GiveCoins(platform::Transform* originTransform, int coins,
                                      std::function<void()> onComplete, std::function<void(int batch)> onLaunch) {
  // The routine runs on the caller's host: it keeps handles, not this or the origin, and the
  // landings find the flier again.
  const platform::Ref<FlyCoins> self(this);
  const platform::Ref<platform::Transform> origin(originTransform);
  framework::Debug::Log(
      std::forward_as_tuple("[FlyCoins] GiveCoins called. From=", NameOf(originTransform), " Coins=", coins));

  platform::Ref<platform::ui::RectTransform> target;
  if (RectTransformRegistry* registry = RectTransformRegistry::Instance()) {
    // A target that cannot be found is logged but does not stop the routine; the batches are still
    // launched.
    target.Reset(registry->GetRectTransform(TARGET_ID));
    if (!target)
      platform::Log::Error(std::string("[FlyCoins] Target RectTransform with id '") + TARGET_ID +
                           "' was not found in the registry.");
  } else {
    platform::Log::Error(
        "[FlyCoins] RectTransformRegistry.Instance is null. Coin animation target cannot be resolved.");
  }

  const std::string sprite = CoinSprite();
  int left = coins;
  while (left > 0) {
    FlyCoins* flier = self.Get();
    if (!flier) break;  // gone with its scene: what never took off stays with the caller
    const int batch = CoinBatch(left);
    left -= batch;
    // Entered in the list before the caller's callback and the flight, so that Land finds the
    // batch even when it is called directly below.
    const uint64_t flight = flier->Launch(batch);
    if (onLaunch) onLaunch(batch);
    UIElementMover* mover = UIElementMover::Instance();
    const std::string_view moverState = mover ? "OK" : "null";
    // Small enough for the function's own buffer: a flight costs no allocation.
    auto land = [flight] {
      // Without a flier there is nothing left to do: OnDestroyed has already dealt with its open
      // flights.
      if (FlyCoins* landed = FlyCoins::Instance()) landed->Land(flight);
    };
    // The raw pointer tells only whether an origin was given. It may have died during a wait, so
    // the flight uses the handle.
    if (!originTransform) {
      framework::Debug::Log(std::forward_as_tuple("[FlyCoins] Spawning ", batch, " coins from random origin to target ",
                                                  NameOf(target.Get()), " (UIElementMover instance: ", moverState,
                                                  ")."));
      if (mover) mover->SpawnImage(sprite, target.Get(), land);
    } else {
      framework::Debug::Log(std::forward_as_tuple("[FlyCoins] Spawning ", batch, " coins from ", NameOf(origin.Get()),
                                                  " to target ", NameOf(target.Get()),
                                                  " (UIElementMover instance: ", moverState, ")."));
      if (mover) mover->SpawnSprite(sprite, origin.Get(), target.Get(), land);
    }
    if (!mover) land();  // nothing flies in this scene: the batch is credited at once
    co_await platform::WaitSeconds(0.1f);
  }
  // Reached after a normal end, after an early break and for zero or negative coins. The callback
  // means that launching is over; icons may still be flying.
  co_await platform::WaitNextFrame();
  if (onComplete) onComplete();
}

// The sound comes first and plays even if nothing can be credited.
void FlyCoins::UpdateCoins(int coins) {
  if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService())
    audio->SoundService()->PlaySound(AudioClipConstants::COLLECT_COIN);
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records || coins <= 0) return;
  // Decided at the moment of landing, unlike the teardown path, which uses the destination noted
  // at launch.
  if (ILevelRun* run = ILevelRun::Current()) {
    records->Change<PendingRewardsSection>("coins flown",
                                           [coins](PendingRewardsSection& p) { p.PendingCoins += coins; });
    if (ILevelHud* hud = run->Hud()) hud->UpdatePendingCoins();
    return;
  }
  records->Credit(coins, "coins flown");
  if (ICoinsDisplay* menu = _mainMenu.Get()) menu->UpdateCoins();
}

}  // namespace game
