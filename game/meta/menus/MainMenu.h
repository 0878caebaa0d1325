#pragma once
// The menu scene's controller. A new player (level 1) goes straight into the first level
// as soon as the framework's project container exists. Otherwise it binds the play
// button, shows the level, the coins and the three snake upgrades, and plays the arrival
// of what the last level earned: the pending coins fly to the coin counter, the pending
// counters are cleared and saved, and only then does the play button appear.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ICoinsDisplay.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/meta/menus/SnakeUpgradeWidget.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform
namespace platform::ui {
class Text;
class Button;
}  // namespace platform::ui

namespace game {

class SnakeView;

class MainMenu : public platform::Component, public ICoinsDisplay {
 public:
  static MainMenu* Instance();

  platform::Ref<platform::ui::Text> _coinsCounter;
  platform::Ref<platform::ui::Text> _levelCounter;
  platform::Ref<platform::ui::Button> _playButton;
  platform::Ref<platform::SceneObject> _playButtonContainer;
  platform::Ref<platform::Transform> _targetCoins;
  platform::Ref<platform::SceneObject> _firstStartScreen;
  platform::Ref<platform::Transform> _boosterRewardOrigin;
  platform::Ref<platform::Transform> _boosterInventoryTarget;
  platform::AssetRef<BoosterAsset> _magnetBoosterAsset;
  platform::AssetRef<BoosterAsset> _timeBoosterAsset;
  platform::AssetRef<BoosterAsset> _speedBoosterAsset;
  platform::Ref<SnakeView> _snakeView;
  platform::Ref<SnakeUpgradeWidget> _initialLevelWidget;
  platform::Ref<SnakeUpgradeWidget> _initialSpeedWidget;
  platform::Ref<SnakeUpgradeWidget> _initialPowerWidget;
  // The icon of a flying coin.
  std::string _coinSprite = "coin";

  void Refresh();
  void UpdateCoins() override;
  void UpdateLevel();
  void UpdateSnakeUpgrades();
  void StartLevel();
  void OnPlayButton() { StartLevel(); }
  // One coin icon to _targetCoins; `coins` are credited when it lands.
  void SendCoins(int coins);
  void GrantRandomBoosterReward();

  void BuyInitialLevel();
  void BuyInitialSpeed();
  void BuyInitialPower();

  // The arrival sequence has shown the play button.
  bool ArrivalDone() const { return _arrivalDone; }

  static void Describe(platform::serial::Fields<MainMenu>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  // A credit that runs once: when its icon lands, or when the menu goes first.
  struct Credit {
    std::shared_ptr<bool> done;
    std::function<void()> apply;
  };

  platform::Routine FirstStart();
  platform::Routine Arrival();
  platform::Routine FlyPendingCoins(int coins);
  // Saves once the coin flier has landed everything it carries.
  platform::Routine SaveLateLandings();
  // Flies `sprite` to `target`, from `origin`'s place when given, else from the flier's own
  // start (or applies at once without a flier or a target), and runs `apply` exactly once.
  void FlyThenApply(const std::string& sprite, platform::Transform* origin, platform::Transform* target,
                    std::function<void()> apply);
  static void ApplyBooster(IGB_Boosters kind);

  std::vector<Credit> _credits;
  platform::Connection _playListener;
  std::vector<platform::Connection> _widgetListeners;
  bool _arrivalDone = false;
};

// Registers the menu components for content.
void RegisterMenuComponents();

}  // namespace game
