#pragma once
// The end-of-level panels' coin count-out: the snake's final level is counted out as
// coins, each batch flying as a coin icon to the panel and credited when it lands. One
// credited counter per count-out: a skip credits only what is still missing, and icons
// still in the air after a skip credit nothing more, so the target is credited once.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/media/Animator.h"
#include "platform/serial/Fwd.h"

namespace platform {
class ParticleSystem;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class MenuRewardCoinsAnimator {
 public:
  // The panel's view; any label may be missing.
  struct View {
    platform::ui::Text* rewardCoinsAmount = nullptr;
    platform::ui::Text* snakeLevelText = nullptr;
    platform::Transform* coinsIcon = nullptr;
    platform::ParticleSystem* coinsParticle = nullptr;
    platform::ui::Text* totalCoinsAmount = nullptr;
  };

  explicit MenuRewardCoinsAnimator(platform::Component& owner);
  MenuRewardCoinsAnimator(platform::Component& owner, const View& view);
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
  void Landed();
  void FinishAsSkip();
  void ShowReward(int value);
  void ShowLevel(int remaining);
  void RefreshTotal();

  platform::Component* _owner;
  platform::Ref<platform::ui::Text> _rewardCoinsAmount;
  platform::Ref<platform::ui::Text> _snakeLevelLabel;
  platform::Ref<platform::Transform> _coinsIcon;
  platform::Ref<platform::ParticleSystem> _coinsParticle;
  platform::Ref<platform::ui::Text> _totalCoinsAmount;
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

// What the win and the lose panel share: the view of the count-out, the animator with
// the states and triggers "show" and "hide", and the panel's object, inactive until the
// panel is shown and deactivated again when "hide" ends. The animator sits on the panel's
// own object, so its state exits reach the panel.
class RewardCoinsPanel : public platform::Component, public platform::IAnimatorStateListener {
 public:
  static constexpr const char* SHOW = "show";
  static constexpr const char* HIDE = "hide";

  platform::Ref<platform::ui::Button> _goToMenuButton;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::ui::Text> _gameLevelText;
  platform::Ref<platform::ui::Text> _gameCoinsAmount;
  platform::Ref<platform::ui::Text> _snakeLevelText;
  platform::Ref<platform::ui::Text> _rewardCoinsAmount;
  platform::Ref<platform::Transform> _coinsIcon;
  platform::Ref<platform::ParticleSystem> _coinsParticle;

  platform::ui::Button* GoToMenuButton() const { return _goToMenuButton.Get(); }
  // Up from Show until its "hide" state has ended.
  bool IsShown() const { return _shown; }
  MenuRewardCoinsAnimator& CoinsAnimator();

  virtual void OnAnimationStateExit(const std::string& state) = 0;

  static void Describe(platform::serial::Fields<RewardCoinsPanel>& f);

 protected:
  // The animator's state exits, the panel's only hook: one delivery per ended state.
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;

  void Open();
  void Close();
  void Fire(const char* trigger);
  void ShowLevel(int level);
  // Moves the level's coins into the purse and sets the count-out up: the snake's level as
  // the target, the moved coins as the reward label's start.
  void PrepareCountOut();

  bool _shown = false;
  bool _hiding = false;

 private:
  std::unique_ptr<MenuRewardCoinsAnimator> _coinsAnimator;
};

}  // namespace game
