/*
 * Controls the main menu from creation to removal. OnCreated hides the play button and binds the
 * upgrade widgets; OnStart either launches the first level or fills the counters and starts the
 * arrival routine, which flies the pending coins, hands over the other rewards, saves, and then
 * shows the button. Purchases spend through the player record service and refresh the labels
 * afterwards. Rewards shown as flying icons are kept as credits sharing a done flag, so that a
 * landing and the menu's removal cannot both apply the same one.
 */
#include "game/meta/menus/MainMenu.h"

#include "game/core/IExpressRailway.h"
#include "game/core/IStarRewards.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/hud/FlyCoins.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/snake/SnakeUpgradeSystem.h"
#include "game/gameplay/snake/SnakeView.h"
#include "game/meta/lives/LivesSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/di/Context.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace game {

namespace {
PlayerRecordService* Records() { return PlayerRecordService::Instance(); }
// Points at the service's record instead of copying it, so a caller that keeps the pointer across
// a wait must expect the values to have changed.
const PlayerModel* Record() {
  const PlayerRecordService* records = Records();
  return records ? &records->Record() : nullptr;
}
void PlaySound(std::string_view name) {
  if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService()) audio->SoundService()->PlaySound(name);
}
}  // namespace

MainMenu* MainMenu::Instance() { return platform::Instance<MainMenu>::Get(); }

void MainMenu::Describe(platform::serial::Fields<MainMenu>& f) {
  f("_coinsCounter", &MainMenu::_coinsCounter);
  f("_levelCounter", &MainMenu::_levelCounter);
  f("_playButton", &MainMenu::_playButton);
  f("_playButtonContainer", &MainMenu::_playButtonContainer);
  f("_targetCoins", &MainMenu::_targetCoins);
  f("_firstStartScreen", &MainMenu::_firstStartScreen);
  f("_boosterRewardOrigin", &MainMenu::_boosterRewardOrigin);
  f("_boosterInventoryTarget", &MainMenu::_boosterInventoryTarget);
  f("_magnetBoosterAsset", &MainMenu::_magnetBoosterAsset, platform::serial::KeepWhenNull);
  f("_timeBoosterAsset", &MainMenu::_timeBoosterAsset, platform::serial::KeepWhenNull);
  f("_speedBoosterAsset", &MainMenu::_speedBoosterAsset, platform::serial::KeepWhenNull);
  f("_snakeView", &MainMenu::_snakeView);
  f("_initialLevelWidget", &MainMenu::_initialLevelWidget);
  f("_initialSpeedWidget", &MainMenu::_initialSpeedWidget);
  f("_initialPowerWidget", &MainMenu::_initialPowerWidget);
  f("_coinSprite", &MainMenu::_coinSprite);
}

void MainMenu::OnCreated() {
  platform::Instance<MainMenu>::Claim(*this);
  // Hidden before the shell check, so the button is hidden even when setup stops at the error;
  // Arrival shows it again.
  if (platform::SceneObject* container = _playButtonContainer.Get()) container->SetActive(false);
  GameSystem* shell = GameSystem::Instance();
  if (!shell) {
    platform::Log::Error("GameSystem not found in scene. Please add it to the scene.");
    return;
  }
  if (platform::SceneObject* screen = _firstStartScreen.Get()) screen->SetActive(shell->PlayerModel.CurrentLevel == 1);
  // Pairs each widget field with its purchase method, so one loop binds all three. The listener
  // copies the method pointer, since the loop's own variables are gone by the time of a click.
  const std::pair<platform::Ref<SnakeUpgradeWidget>*, void (MainMenu::*)()> bindings[] = {
      {&_initialLevelWidget, &MainMenu::BuyInitialLevel},
      {&_initialSpeedWidget, &MainMenu::BuyInitialSpeed},
      {&_initialPowerWidget, &MainMenu::BuyInitialPower}};
  for (const auto& [widget, action] : bindings)
    if (SnakeUpgradeWidget* w = widget->Get(); w && w->Button())
      _widgetListeners.push_back(w->Button()->onClick.AddListener([this, action = action] { (this->*action)(); }));
}

void MainMenu::OnStart() {
  const PlayerModel* record = Record();
  if (!record) return;
  // At level 1 nothing below runs: the play button stays unbound and the arrival does not start,
  // because FirstStart leaves for the level by itself.
  if (record->CurrentLevel == 1) {
    StartRoutine(FirstStart());
    return;
  }
  if (platform::ui::Button* play = _playButton.Get()) _playListener = play->onClick.AddListener([this] { OnPlayButton(); });
  // Drawn before the arrival, so the counter starts from the coins already owned and the pending
  // ones are added as they land.
  Refresh();
  StartRoutine(Arrival());
}

void MainMenu::OnDestroyed() {
  _playListener.Dispose();
  _widgetListeners.clear();
  // Whatever is still in flight is credited now, so leaving the menu loses nothing.
  bool credited = false;
  // The flag is set before the credit is applied. An icon that lands after the menu has gone holds
  // the same flag and then does nothing.
  for (Credit& c : _credits)
    if (!*c.done) {
      *c.done = true;
      c.apply();
      credited = true;
    }
  _credits.clear();
  // One save covers all the credits applied above, and none is made when every icon had already
  // landed.
  if (credited)
    if (PlayerRecordService* records = Records()) records->Save();
  // Released last, so Instance() can still find this menu while the credits above are applied.
  platform::Instance<MainMenu>::Release(*this);
}

platform::Routine MainMenu::FirstStart() {
  co_await platform::WaitUntil([] { return platform::di::ProjectContext::Exists(); });
  // A launch already under way (its curtain is up) is not started twice.
  LoadingScreen* curtain = LoadingScreen::Instance();
  if (curtain && curtain->IsShown()) co_return;
  if (GameSystem* shell = GameSystem::Instance()) shell->PlayNextLevel();
}

platform::Routine MainMenu::Arrival() {
  co_await platform::WaitSeconds(1);
  const PlayerModel* record = Record();
  if (!record) co_return;
  // Copied because the flight takes the coins out of the record; reading the record again for the
  // pause below could give 0.
  const int pendingCoins = record->PendingCoins;
  co_await FlyPendingCoins(pendingCoins);
  // Each kind of reward adds its own second. With 30 coins, 2 railway items and no stars, the
  // waits are one second at the start, one for the coins and one for the items, besides the flight
  // itself.
  if (pendingCoins > 0) co_await platform::WaitSeconds(1);
  if (record->PendingExpressRailwayItems > 0) co_await platform::WaitSeconds(1);
  if (record->PendingStars > 0) co_await platform::WaitSeconds(1);
  if (PlayerRecordService* records = Records()) {
    // Both counts are copied before the section is reset, since the record would read 0
    // afterwards.
    const int items = record->PendingExpressRailwayItems;
    const int stars = record->PendingStars;
    // Cleared before they are handed over, so the ladders' saves hold the hand-over too.
    records->Change<PendingRewardsSection>("rewards handed over", [](PendingRewardsSection& p) { p = {}; });
    if (IExpressRailway* railway = IExpressRailway::Current(); railway && items > 0) railway->AddObjects(items);
    if (IStarRewards* chests = IStarRewards::Current(); chests && stars > 0) chests->AddStars(stars);
    records->Save();
  }
  if (platform::SceneObject* container = _playButtonContainer.Get()) container->SetActive(true);
  // From here on SendCoins saves at each landing; earlier landings rely on the save above.
  _arrivalDone = true;
  co_await SaveLateLandings();  // the last icons land after the arrival's save
}

platform::Routine MainMenu::FlyPendingCoins(int coins) {
  if (coins <= 0) co_return;
  FlyCoins* flier = FlyCoins::Instance();
  if (!flier) {
    // No coin flier in this scene: the coins are credited at once.
    if (PlayerRecordService* records = Records())
      records->Credit(records->TakePendingCoins("coins flown home", coins), "coins flown home");
    // The flier is not there to bring the counter up to date, so it is redrawn here.
    Refresh();
    co_return;
  }
  // Each batch leaves the pending coins as it takes off and the flier credits it as it
  // lands, or when the menu goes first: a menu left mid-flight leaves the next visit only
  // what never took off.
  co_await flier->GiveCoins(nullptr, coins, {}, [](int batch) {
    // With 50 coins pending and batches of 10, leaving after three take-offs keeps 20 pending for
    // the next visit.
    if (PlayerRecordService* records = Records()) records->TakePendingCoins("coins flown home", batch);
  });
}

platform::Routine MainMenu::SaveLateLandings() {
  // Held as a Ref, so a flier destroyed during the wait reads as empty and ends the wait instead
  // of being used.
  const platform::Ref<FlyCoins> watched(FlyCoins::Instance());
  // With nothing in the air, the arrival's save already holds every coin.
  if (!watched || watched->CoinsInFlight() == 0) co_return;
  co_await platform::WaitUntil([watched] { return !watched || watched->CoinsInFlight() == 0; });
  if (PlayerRecordService* records = Records()) records->Save();
}

void MainMenu::SendCoins(int coins) {
  // The callback may outlive the menu, so it reaches the menu only through this Ref. The credit
  // itself goes to the record service and does not need the menu.
  platform::Ref<MainMenu> self(this);
  FlyThenApply(_coinSprite, nullptr, _targetCoins.Get(), [self, coins] {
    PlayerRecordService* records = Records();
    if (!records) return;
    records->Credit(coins, "coins flown home");
    PlaySound("Coin_Collect");
    if (MainMenu* menu = self.Get()) menu->Refresh();
    // The last landings may come after the arrival's save.
    if (MainMenu* menu = self.Get(); menu && menu->_arrivalDone) records->Save();
  });
}

void MainMenu::FlyThenApply(const std::string& sprite, platform::Transform* origin, platform::Transform* target,
                            std::function<void()> apply) {
  UIElementMover* mover = UIElementMover::Instance();
  // Applied on the spot and not added to _credits, so OnDestroyed has nothing left to settle for
  // it.
  if (!mover || !target) {
    apply();
    return;
  }
  // The list and the landing callback each hold a copy of the credit, but the shared pointer gives
  // both the same flag. A plain bool would be copied, and the reward could be applied twice.
  Credit credit{std::make_shared<bool>(false), std::move(apply)};
  // Landed credits stay in the list with their flag set; OnDestroyed skips them and clears the
  // list.
  _credits.push_back(credit);
  auto land = [credit] {
    if (*credit.done) return;
    *credit.done = true;
    credit.apply();
  };
  // Moving `land` on both lines is fine, as only one of the two calls runs.
  if (origin) mover->SpawnSprite(sprite, origin, target, std::move(land));
  else mover->SpawnImage(sprite, target, std::move(land));
}

void MainMenu::Refresh() {
  UpdateLevel();
  UpdateCoins();
  UpdateSnakeUpgrades();
}

void MainMenu::UpdateCoins() {
  const PlayerModel* record = Record();
  if (platform::ui::Text* label = _coinsCounter.Get(); label && record)
    label->SetText(platform::Culture::Current().FormatInteger(record->Coins));
}

void MainMenu::UpdateLevel() {
  const PlayerModel* record = Record();
  if (platform::ui::Text* label = _levelCounter.Get(); label && record)
    label->SetText(std::to_string(record->CurrentLevel));
}

// Levels and costs are read from the upgrade system at each call, so a refresh after a purchase
// shows the next step's price.
void MainMenu::UpdateSnakeUpgrades() {
  SnakeUpgradeSystem* upgrades = SnakeUpgradeSystem::Instance();
  if (!upgrades) return;
  using F = SnakeUpgradeWidget::eFormat;
  if (SnakeUpgradeWidget* w = _initialLevelWidget.Get())
    w->Refresh(upgrades->GetCurrentInitialLevelLevel(), upgrades->GetInitialLevelUpgradeCost(), F::PlusInteger);
  if (SnakeUpgradeWidget* w = _initialSpeedWidget.Get())
    w->Refresh(upgrades->GetCurrentInitialSpeedLevel(), upgrades->GetInitialSpeedUpgradeCost(), F::Percent);
  if (SnakeUpgradeWidget* w = _initialPowerWidget.Get())
    w->Refresh(upgrades->GetCurrentInitialPowerLevel(), upgrades->GetInitialPowerUpgradeCost(), F::PlusInteger);
}

void MainMenu::StartLevel() {
  if (GameSystem* shell = GameSystem::Instance()) shell->PlayNextLevel();
}

namespace {
// The cost of the next step, or -1 when it cannot be bought now.
int AffordableCost(int cost) {
  // With 120 coins a cost of 100 returns 100; with 80 coins it returns -1. Coins equal to the cost
  // are enough, and a cost of 0 counts as affordable, so callers must test for below 0.
  const PlayerModel* record = Record();
  return record && record->Coins >= cost ? cost : -1;
}
}  // namespace

void MainMenu::BuyInitialLevel() {
  SnakeUpgradeSystem* upgrades = SnakeUpgradeSystem::Instance();
  // A result of 0 or more proves that a record was found, which is why Records() is used below
  // without a null check.
  const int cost = upgrades ? AffordableCost(upgrades->GetInitialLevelUpgradeCost()) : -1;
  if (cost < 0) return;
  if (SnakeView* view = _snakeView.Get()) view->ShowLevelUpFX();
  PlaySound("LevelUp2");
  // The level rises only when Spend accepts the cost; the refresh follows either way.
  if (Records()->Spend(cost, "initial level upgrade"))
    Records()->Change<UpgradesSection>("initial level upgrade", [](UpgradesSection& u) { u.InitialLevel += 1; });
  Refresh();
}

// Takes the same steps as BuyInitialLevel, with the speed cost and the speed field; a change to
// the purchase order belongs in both.
void MainMenu::BuyInitialSpeed() {
  SnakeUpgradeSystem* upgrades = SnakeUpgradeSystem::Instance();
  const int cost = upgrades ? AffordableCost(upgrades->GetInitialSpeedUpgradeCost()) : -1;
  if (cost < 0) return;
  if (SnakeView* view = _snakeView.Get()) view->ShowLevelUpFX();
  PlaySound("LevelUp2");
  if (Records()->Spend(cost, "initial speed upgrade"))
    Records()->Change<UpgradesSection>("initial speed upgrade", [](UpgradesSection& u) { u.InitialSpeed += 1; });
  Refresh();
}

void MainMenu::BuyInitialPower() {
  SnakeUpgradeSystem* upgrades = SnakeUpgradeSystem::Instance();
  const int cost = upgrades ? AffordableCost(upgrades->GetInitialPowerUpgradeCost()) : -1;
  if (cost < 0) return;
  PlaySound("LevelUp2");
  // Leaves at once when the payment is refused, so no booster is granted for an unpaid upgrade.
  if (!Records()->Spend(cost, "initial power upgrade")) return;
  // Recorded before the reward, so the save made when the booster is applied comes after the
  // upgrade.
  Records()->Change<UpgradesSection>("initial power upgrade", [](UpgradesSection& u) { u.InitialPower += 1; });
  GrantRandomBoosterReward();
  Refresh();
}

void MainMenu::GrantRandomBoosterReward() {
  if (!Record()) {
    platform::Log::Warning("Cannot grant booster reward: GameSystem or PlayerModel is not ready.");
    return;
  }
  std::vector<std::shared_ptr<const BoosterAsset>> candidates;
  // Only the assets that are set take part: with the time booster missing, the draw is between the
  // other two.
  for (const auto* ref : {&_magnetBoosterAsset, &_timeBoosterAsset, &_speedBoosterAsset})
    if (*ref) candidates.push_back(ref->asset);
  if (candidates.empty()) {
    platform::Log::Warning("Cannot grant booster reward: no booster assets configured.");
    return;
  }
  // The upper bound has to be exclusive: for three candidates Range(0, 3) must give 0, 1 or 2. The
  // reference stays valid because `candidates` owns the asset until the method returns.
  const BoosterAsset& picked = *candidates[static_cast<size_t>(platform::Random::Meta().Range(0, static_cast<int>(candidates.size())))];
  // Copied out, so the landing callback does not depend on the asset still being loaded.
  const IGB_Boosters kind = picked.Type;
  UIElementMover* mover = UIElementMover::Instance();
  // A missing reference, mover or sprite costs only the animation: these branches fall through to
  // ApplyBooster below, while the flying branch returns so the booster is not added twice.
  if (!_boosterRewardOrigin || !_boosterInventoryTarget) {
    platform::Log::Warning("Booster reward animation skipped: origin or target reference is missing.");
  } else if (!mover || picked.Sprite.empty()) {
    platform::Log::Warning("Booster reward animation skipped: UIElementMover or sprite missing.");
  } else {
    FlyThenApply(picked.Sprite, _boosterRewardOrigin.Get(), _boosterInventoryTarget.Get(),
                 [kind] { ApplyBooster(kind); });
    return;
  }
  ApplyBooster(kind);
}

// Static, so a landing needs no menu. It saves by itself, because a purchase can come long after
// the arrival's save.
void MainMenu::ApplyBooster(IGB_Boosters kind) {
  PlayerRecordService* records = Records();
  if (!records) return;
  records->AddBoosters(kind, 1, "power upgrade reward");
  records->Save();
}

void RegisterMenuComponents() {
  // The menu canvas is content: every scene that holds it needs the UI components.
  platform::ui::RegisterUiComponents();
  using platform::ComponentRegistry;
  // These strings are the names under which content finds the components, so renaming one means
  // changing the content too.
  ComponentRegistry::Register<MainMenu>("MainMenu");
  ComponentRegistry::Register<SnakeUpgradeWidget>("SnakeUpgradeWidget");
  ComponentRegistry::Register<SoundButton>("SoundButton");
  ComponentRegistry::Register<HelpButton>("HelpButton");
}

}  // namespace game
