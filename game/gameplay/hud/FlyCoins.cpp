#include "game/gameplay/hud/FlyCoins.h"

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
std::string_view NameOf(const platform::Transform* t) { return t ? std::string_view(t->Owner().Name()) : "null"; }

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

void FlyCoins::OnCreated() { platform::Instance<FlyCoins>::Claim(*this); }

void FlyCoins::OnDestroyed() { platform::Instance<FlyCoins>::Release(*this); }

int FlyCoins::CoinBatch(int left) { return left > 100 ? 50 : left > 50 ? 25 : left >= 6 ? 5 : 1; }

platform::Routine FlyCoins::GiveCoins(platform::Transform* originTransform, int coins,
                                      std::function<void()> onComplete) {
  // The routine runs on the caller's host: it keeps a handle to the origin, and the
  // landings find the flier again, so neither this nor the origin need outlive it.
  const platform::Ref<platform::Transform> origin(originTransform);
  framework::Debug::Log(
      std::forward_as_tuple("[FlyCoins] GiveCoins called. From=", NameOf(originTransform), " Coins=", coins));

  platform::Ref<platform::ui::RectTransform> target;
  if (RectTransformRegistry* registry = RectTransformRegistry::Instance()) {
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
    const int batch = CoinBatch(left);
    left -= batch;
    UIElementMover* mover = UIElementMover::Instance();
    const std::string_view moverState = mover ? "OK" : "null";
    // Small enough for the function's own buffer: a flight costs no allocation.
    auto land = [batch] {
      if (FlyCoins* flier = FlyCoins::Instance()) flier->UpdateCoins(batch);
    };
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
  co_await platform::WaitNextFrame();
  if (onComplete) onComplete();
}

void FlyCoins::UpdateCoins(int coins) {
  if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService())
    audio->SoundService()->PlaySound(AudioClipConstants::COLLECT_COIN);
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records || coins <= 0) return;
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
