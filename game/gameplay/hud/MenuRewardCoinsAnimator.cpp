#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"

#include <algorithm>

#include "game/gameplay/hud/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/Component.h"
#include "platform/text/Culture.h"

namespace game {

MenuRewardCoinsAnimator::MenuRewardCoinsAnimator(platform::Component& owner, platform::Transform* coinsIcon)
    : _owner(&owner), _coinsIcon(coinsIcon) {}

MenuRewardCoinsAnimator::~MenuRewardCoinsAnimator() {
  // Icons still in the air outlive the panel: what they carry is credited now, and they
  // credit nothing when they land.
  Credit(_ledger->target - _ledger->credited);
  ++_ledger->generation;
}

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
  _playing = true;
  _routine = _owner->StartRoutine(CountOut(_target));
}

void MenuRewardCoinsAnimator::PlayFromStart() {
  ResetDisplayedValues();
  RestartAnimation();
}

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
  Credit(_ledger->target - _ledger->credited);
  ++_ledger->generation;
  ShowReward(_target);
  ShowLevel(0);
  RefreshTotal();
}

void MenuRewardCoinsAnimator::Credit(int coins) {
  coins = std::min(coins, _ledger->target - _ledger->credited);
  if (coins <= 0) return;
  _ledger->credited += coins;
  if (GameSystem* shell = GameSystem::Instance()) shell->PlayerModel.Coins += coins;
}

void MenuRewardCoinsAnimator::ShowReward(int value) {
  _displayedRewardCoins = value;
  _rewardText = platform::Culture::Current().FormatInteger(value);
}

void MenuRewardCoinsAnimator::ShowLevel(int remaining) {
  _snakeLevelText = "lvl." + platform::Culture::Current().FormatInteger(remaining);
}

void MenuRewardCoinsAnimator::RefreshTotal() {
  GameSystem* shell = GameSystem::Instance();
  const int total = shell ? std::max(0, shell->PlayerModel.Coins) : _totalCoinsBaseAmount + _displayedRewardCoins;
  _totalText = platform::Culture::Current().FormatInteger(total);
}

platform::Routine MenuRewardCoinsAnimator::CountOut(int target) {
  UIElementMover* mover = UIElementMover::Instance();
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
    mover->SpawnImage(COIN_SPRITE, _coinsIcon, [this, weak, generation, coins] {
      std::shared_ptr<Ledger> ledger = weak.lock();
      if (!ledger || ledger->generation != generation) return;
      Credit(coins);
      ShowReward(std::max(_initialRewardCoins, ledger->credited));
      RefreshTotal();
    });
    if (remaining > 0) co_await platform::WaitSeconds(platform::Random::Range(0.01f, 0.1f));
  }
  ShowLevel(0);
  RefreshTotal();
  _playing = false;
}

}  // namespace game
