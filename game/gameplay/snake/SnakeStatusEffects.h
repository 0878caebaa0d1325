#pragma once
// A snake's timed speed boost and invulnerability. Both count down every frame, also while
// the snake is stopped.
#include "game/gameplay/snake/ISnakeView.h"
#include "platform/engine/Ref.h"

namespace game {


class SnakeStatusEffects {
 public:
  void Initialize(ISnakeView* view) { _snakeView.Reset(view); }
  void Tick(float deltaTime);
  // A later boost replaces the factor of an earlier one; the times add up.
  void ActivateSpeedBoost(float multiplier, float duration);
  void ActivateInvulnerability(float duration);

  float SpeedMultiplier() const { return _speedBoostMultiplier; }
  float SpeedBoostTimeLeft() const { return _speedBoostTimeLeft; }
  bool IsInvulnerable() const { return _invulnerable; }
  float InvulnerabilityTimeLeft() const { return _invulnerabilityTimeLeft; }

 private:
  float _speedBoostMultiplier = 1;
  float _speedBoostTimeLeft = 0;
  bool _invulnerable = false;
  float _invulnerabilityTimeLeft = 0;
  platform::Ref<ISnakeView> _snakeView;
};

}  // namespace game
