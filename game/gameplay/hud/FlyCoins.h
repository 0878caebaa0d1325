#pragma once
// Turns an amount of coins into a stream of coin icons flown to the scene's "coins"
// target and credits each icon's share as it lands: to the pending coins while a level
// runs, to the coins (and the menu's display) elsewhere. Icons still in the air when the
// flier goes (the scene is left) are credited then, so each launched coin counts once.
// It does not save the record; its callers do.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

class ICoinsDisplay;

class FlyCoins : public platform::Component {
 public:
  platform::Ref<ICoinsDisplay> _mainMenu;

  static constexpr const char* TARGET_ID = "coins";
  static constexpr const char* FALLBACK_COIN_SPRITE = "coin";

  static FlyCoins* Instance();

  // The coins of one icon: 50 while more than 100 are left, 25 while more than 50, 5 while
  // 6 or more, else 1.
  static int CoinBatch(int left);

  // A routine the caller starts on one of its own components: one icon per batch, 0.1 s
  // of game time apart, from the origin (or a random point near the top when none), then
  // onComplete one frame after the last launch, before the last icons have landed.
  // onLaunch, when given, hears each batch as its icon leaves. Once the flier is gone
  // nothing more is launched.
  platform::Routine GiveCoins(platform::Transform* origin, int coins, std::function<void()> onComplete = {},
                              std::function<void(int batch)> onLaunch = {});
  // Credits one landed batch.
  void UpdateCoins(int coins);
  // Coins launched and not yet credited.
  int CoinsInFlight() const;

  static void Describe(platform::serial::Fields<FlyCoins>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  struct Flight {
    uint64_t id;
    int coins;
    bool toPending;  // launched while a level ran
  };
  uint64_t Launch(int coins);
  void Land(uint64_t id);

  std::vector<Flight> _inFlight;
  uint64_t _nextFlight = 1;
};

}  // namespace game
