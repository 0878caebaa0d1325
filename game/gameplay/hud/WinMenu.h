#pragma once
// The level-won panel: the level just won, the level's coins moved into the purse, then
// the snake's level counted out as coins once the "show" state has ended. Continue first
// finishes a running count-out, then hides the panel; the HUD's action runs once, when
// "hide" ends.
#include <functional>

#include "game/gameplay/hud/MenuRewardCoinsAnimator.h"
#include "platform/core/Connection.h"

namespace game {

class WinMenu : public RewardCoinsPanel {
 public:
  // Binds the continue button and notes the level being played (the level run advances
  // the player's level before the panel is shown).
  void Initialize();
  void Show(std::function<void()> onContinue);
  void OnContinue();
  void OnAnimationStateExit(const std::string& state) override;
  // Its "show" state has ended since the last Show (the count-out starts then).
  bool ShowEnded() const { return _showEnded; }

  static void Describe(platform::serial::Fields<WinMenu>& f);

 protected:
  void OnDestroyed() override;

 private:
  std::function<void()> _onContinue;
  int _playedLevel = 0;
  bool _showEnded = false;
  platform::Connection _continueListener;
};

}  // namespace game
