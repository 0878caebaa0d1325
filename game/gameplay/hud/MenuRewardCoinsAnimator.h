#pragma once
// The end-of-level panels' coin count-out: the snake's final level is counted out as
// coins, each batch flying as a coin icon to the panel and credited when it lands. One
// credited counter per count-out: a skip credits only what is still missing, and icons
// still in the air after a skip credit nothing more, so the target is credited once.
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

namespace platform {
class Component;
class Transform;
}  // namespace platform

namespace game {

class MenuRewardCoinsAnimator {
 public:
  explicit MenuRewardCoinsAnimator(platform::Component& owner, platform::Transform* coinsIcon = nullptr);
  ~MenuRewardCoinsAnimator();
  MenuRewardCoinsAnimator(const MenuRewardCoinsAnimator&) = delete;
  MenuRewardCoinsAnimator& operator=(const MenuRewardCoinsAnimator&) = delete;

  static constexpr const char* COIN_SPRITE = "coin";

  void Configure(int target, int initial, int totalBase);
  void ResetDisplayedValues();
  void RestartAnimation();
  void PlayFromStart();
  void StopAnimation();
  // False when no count-out runs; otherwise ends it, crediting what is still missing.
  bool TrySkipToEnd();
  bool IsPlaying() const { return _playing; }

  int TargetRewardCoins() const { return _target; }
  int Credited() const;
  // The labels as the player sees them.
  const std::string& RewardCoinsText() const { return _rewardText; }
  const std::string& SnakeLevelText() const { return _snakeLevelText; }
  const std::string& TotalCoinsText() const { return _totalText; }

  // The batch of coins per icon for a target: 1 below 100, else 10^(digits - 2).
  static int StepFor(int target);

 private:
  struct Ledger {
    int target = 0;
    int credited = 0;
    int generation = 0;
  };
  platform::Routine CountOut(int target);
  void Credit(int coins);
  void FinishAsSkip();
  void ShowReward(int value);
  void ShowLevel(int remaining);
  void RefreshTotal();

  platform::Component* _owner;
  platform::Transform* _coinsIcon;
  std::shared_ptr<Ledger> _ledger = std::make_shared<Ledger>();
  platform::RoutineHandle _routine;
  bool _playing = false;
  int _target = 0;
  int _initialRewardCoins = 0;
  int _totalCoinsBaseAmount = 0;
  int _displayedRewardCoins = 0;
  std::string _rewardText;
  std::string _snakeLevelText;
  std::string _totalText;
};

}  // namespace game
