/*
 * Counts the snake's level out as coins and pays them into the player's record. PrepareCountOut
 * moves the pending coins and configures the animator, RestartAnimation starts the CountOut
 * routine, and each icon that lands calls Credit and then Landed. These steps share the Ledger:
 * credited never exceeds target, and raising generation voids the icons sent earlier. Configure
 * has to come before RestartAnimation, which copies the target into the ledger. RewardCoinsPanel
 * owns the animator and adds the opening, closing and trigger handling.
 */
#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"

#include <algorithm>

#include "game/core/IPlayerController.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/snake/SnakePortraitRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
void Show(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
  if (platform::ui::Text* t = label.Get(); t && t->GetText() != text) t->SetText(text);
}
}  // namespace

MenuRewardCoinsAnimator::MenuRewardCoinsAnimator(platform::Component& owner)
    : MenuRewardCoinsAnimator(owner, View()) {}

MenuRewardCoinsAnimator::MenuRewardCoinsAnimator(platform::Component& owner, const View& view)
    : _owner(&owner),
      _rewardCoinsAmount(view.rewardCoinsAmount),
      _snakeLevelLabel(view.snakeLevelText),
      _coinsIcon(view.coinsIcon),
      _coinsParticle(view.coinsParticle),
      _totalCoinsAmount(view.totalCoinsAmount) {}

MenuRewardCoinsAnimator::~MenuRewardCoinsAnimator() {
  // Icons still in the air outlive the panel: what they carry is credited now, and they
  // credit nothing when they land.
  Credit(_ledger->target - _ledger->credited);
  ++_ledger->generation;
}

// For 250 there are 3 digits, so the step is 10 and 25 icons fly; 1234 gives a step of 100 and 13
// icons, the last carrying 34. Targets from 100 up thus take 10 to 100 icons.
int MenuRewardCoinsAnimator::StepFor(int target) {
  if (target < 100) return 1;
  int digits = 0;
  for (int t = target; t > 0; t /= 10) ++digits;
  int step = 1;
  for (int i = 0; i < digits - 2; ++i) step *= 10;
  return step;
}

int MenuRewardCoinsAnimator::Credited() const { return _ledger->credited; }

void MenuRewardCoinsAnimator::Configure(int target, int initial, int totalBase) {
  StopAnimation();
  _target = std::max(0, target);
  // The start value cannot exceed the target: with a target of 30 and 45 moved coins the reward
  // label starts at 30.
  _initialRewardCoins = std::clamp(initial, 0, _target);
  _totalCoinsBaseAmount = std::max(0, totalBase);
  ResetDisplayedValues();
}

void MenuRewardCoinsAnimator::ResetDisplayedValues() {
  ShowReward(_initialRewardCoins);
  ShowLevel(_target - _initialRewardCoins);
  RefreshTotal();
}

void MenuRewardCoinsAnimator::RestartAnimation() {
  StopAnimation();
  // A new count-out: a fresh ledger, and icons of an earlier one credit nothing.
  ++_ledger->generation;
  _ledger->target = _target;
  _ledger->credited = 0;
  if (_target <= 0) return;
  // Set before the start, so that a routine which ends within StartRoutine can still clear it.
  _playing = true;
  _routine = _owner->StartRoutine(CountOut(_target));
}

void MenuRewardCoinsAnimator::PlayFromStart() {
  ResetDisplayedValues();
  RestartAnimation();
}

// Only ends the sending of icons. Nothing is credited and the generation stays, so icons in the
// air still pay when they land.
void MenuRewardCoinsAnimator::StopAnimation() {
  if (_playing) _owner->StopRoutine(_routine);
  _playing = false;
}

bool MenuRewardCoinsAnimator::TrySkipToEnd() {
  if (!_playing) return false;
  StopAnimation();
  FinishAsSkip();
  return true;
}

void MenuRewardCoinsAnimator::FinishAsSkip() {
  _playing = false;
  // With a target of 40 and 12 credited this pays 28. The generation is raised next, because icons
  // still flying carry part of those 28.
  Credit(_ledger->target - _ledger->credited);
  ++_ledger->generation;
  ShowReward(_target);
  ShowLevel(0);
  RefreshTotal();
}

// The clamp keeps credited from passing target. The ledger advances even without a GameSystem, so
// the count-out still runs to its end.
void MenuRewardCoinsAnimator::Credit(int coins) {
  coins = std::min(coins, _ledger->target - _ledger->credited);
  if (coins <= 0) return;
  _ledger->credited += coins;
  if (GameSystem* shell = GameSystem::Instance()) shell->RecordService().Credit(coins, "end-of-level count-out");
}

void MenuRewardCoinsAnimator::Landed() {
  // The label already shows the starting coins, so it holds until the credited sum passes them:
  // with 5 at the start, 3 credited still shows 5.
  ShowReward(std::max(_initialRewardCoins, _ledger->credited));
  RefreshTotal();
  if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService())
    audio->SoundService()->PlaySound("Coin_Collect");
  if (platform::ParticleSystem* burst = _coinsParticle.Get()) {
    burst->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    burst->Play();
  }
}

void MenuRewardCoinsAnimator::ShowReward(int value) {
  _displayedRewardCoins = value;
  _rewardText = platform::Culture::Current().FormatInteger(value);
  Show(_rewardCoinsAmount, _rewardText);
}

void MenuRewardCoinsAnimator::ShowLevel(int remaining) {
  _snakeLevelText = "lvl." + platform::Culture::Current().FormatInteger(remaining);
  Show(_snakeLevelLabel, _snakeLevelText);
}

void MenuRewardCoinsAnimator::RefreshTotal() {
  GameSystem* shell = GameSystem::Instance();
  // The real purse is shown when there is one. Otherwise the total is the base plus the displayed
  // reward, added in 64 bits so the sum cannot overflow before the cap.
  const int total = shell ? std::max(0, shell->PlayerModel.Coins)
                          : static_cast<int>(std::min<int64_t>(int64_t{_totalCoinsBaseAmount} + _displayedRewardCoins,
                                                               PlayerModel::MAX_COINS));
  _totalText = platform::Culture::Current().FormatInteger(total);
  Show(_totalCoinsAmount, _totalText);
}

platform::Routine MenuRewardCoinsAnimator::CountOut(int target) {
  UIElementMover* mover = UIElementMover::Instance();
  // Without a mover no icon could land to credit its coins, so the whole target is paid at once.
  if (!mover) {
    FinishAsSkip();
    co_return;
  }
  const int step = StepFor(target);
  const int generation = _ledger->generation;
  int remaining = target;
  while (remaining > 0) {
    const int coins = std::min(step, remaining);
    remaining -= coins;
    ShowLevel(remaining);
    std::weak_ptr<Ledger> weak = _ledger;
    const platform::Vec2 offset(platform::Random::Effects().Range(-100.0f, 100.0f), 0);
    platform::ui::Text* origin = _snakeLevelLabel.Get();
    mover->SpawnSprite(COIN_SPRITE, origin ? &origin->GetTransform() : nullptr, _coinsIcon.Get(),
                       [this, weak, generation, coins] {
                         std::shared_ptr<Ledger> ledger = weak.lock();
                         // The ledger dies with the animator, so a failed lock also means that
                         // this is gone and must not be touched. A changed generation means the
                         // batch was already paid or belongs to an earlier count-out.
                         if (!ledger || ledger->generation != generation) return;
                         Credit(coins);
                         Landed();
                       },
                       offset);
    if (remaining > 0) co_await platform::WaitSeconds(platform::Random::Effects().Range(0.01f, 0.1f));
  }
  ShowLevel(0);
  RefreshTotal();
  // Cleared once the last icon is sent, not when it lands; from here TrySkipToEnd returns false
  // and the icons in the air pay on their own.
  _playing = false;
}

// ---- the panels' shared part ----

void RewardCoinsPanel::Describe(platform::serial::Fields<RewardCoinsPanel>& f) {
  f("_goToMenuButton", &RewardCoinsPanel::_goToMenuButton);
  f("_animator", &RewardCoinsPanel::_animator);
  f("_gameLevelText", &RewardCoinsPanel::_gameLevelText);
  f("_gameCoinsAmount", &RewardCoinsPanel::_gameCoinsAmount);
  f("_snakeLevelText", &RewardCoinsPanel::_snakeLevelText);
  f("_rewardCoinsAmount", &RewardCoinsPanel::_rewardCoinsAmount);
  f("_coinsIcon", &RewardCoinsPanel::_coinsIcon);
  f("_coinsParticle", &RewardCoinsPanel::_coinsParticle);
}

// The references are read at that one time, so later changes to the panel's fields do not reach
// the animator.
MenuRewardCoinsAnimator& RewardCoinsPanel::CoinsAnimator() {
  // Made on first use: the panel's object is inactive until it is first shown.
  if (!_coinsAnimator)
    _coinsAnimator = std::make_unique<MenuRewardCoinsAnimator>(
        *this, MenuRewardCoinsAnimator::View{_rewardCoinsAmount.Get(), _snakeLevelText.Get(), _coinsIcon.Get(),
                                             _coinsParticle.Get(), _gameCoinsAmount.Get()});
  return *_coinsAnimator;
}

void RewardCoinsPanel::OnStateExit(platform::Animator&, const platform::AnimatorStateInfo& state) {
  OnAnimationStateExit(std::string(state.name));
}

void RewardCoinsPanel::Open() {
  _shown = true;
  _hiding = false;
  Owner().SetActive(true);
  if (SnakePortraitRenderer* portrait = SnakePortraitRenderer::Instance()) portrait->ToogleEatingAnimation(true);
}

void RewardCoinsPanel::Close() {
  _shown = false;
  _hiding = false;
  CoinsAnimator().StopAnimation();
  Owner().SetActive(false);
}

void RewardCoinsPanel::Fire(const char* trigger) {
  if (platform::Animator* animator = _animator.Get()) {
    animator->SetTrigger(trigger);
    return;
  }
  // Without an animator no state would ever end and the level would stall on the panel.
  platform::Log::Error("[" + Owner().Name() + "] has no animator; '" + trigger + "' ends at once");
  OnAnimationStateExit(trigger);
}

void RewardCoinsPanel::ShowLevel(int level) {
  Show(_gameLevelText, std::to_string(level));
}

void RewardCoinsPanel::PrepareCountOut() {
  int moved = 0;
  int total = 0;
  if (GameSystem* shell = GameSystem::Instance()) {
    PlayerRecordService& records = shell->RecordService();
    moved = records.TakePendingCoins("end-of-level panel");
    records.Credit(moved, "level coins");
    // Read after the credit, so the total includes the coins just moved.
    total = records.Record().Coins;
  }
  GameplaySystem* run = GameplaySystem::Instance();
  IPlayerController* player = run ? run->Player() : nullptr;
  // Without a player the target is 0 and RestartAnimation starts no routine.
  const int snakeLevel = player ? std::max(0, player->CurrentLevel()) : 0;
  CoinsAnimator().Configure(snakeLevel, moved, total);
}

}  // namespace game
