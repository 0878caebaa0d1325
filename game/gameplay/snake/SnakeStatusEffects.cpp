/*
 * Runs two separate countdowns that activations lengthen and Tick wears down, putting the factor
 * back to 1 and the flag back to false at 0. The view is told only when a boost starts from
 * nothing and when it ends.
 */
#include "game/gameplay/snake/SnakeStatusEffects.h"

#include <algorithm>

#include "game/gameplay/snake/ISnakeView.h"

namespace game {

void SnakeStatusEffects::Tick(float deltaTime) {
  if (_speedBoostTimeLeft > 0) {
    _speedBoostTimeLeft -= deltaTime;
    if (_speedBoostTimeLeft <= 0) {
      _speedBoostMultiplier = 1;
      _speedBoostTimeLeft = 0;
      if (ISnakeView* view = _snakeView.Get()) view->ShowSpeedFX(false);
    }
  }
  if (_invulnerable) {
    _invulnerabilityTimeLeft -= deltaTime;
    if (_invulnerabilityTimeLeft <= 0) {
      _invulnerabilityTimeLeft = 0;
      _invulnerable = false;
    }
  }
}

void SnakeStatusEffects::ActivateSpeedBoost(float multiplier, float duration) {
  if (duration <= 0) return;
  // Tested before the time is added, since afterwards a first boost would look like one already
  // running.
  if (ISnakeView* view = _snakeView.Get(); view && _speedBoostTimeLeft <= 0) view->ShowSpeedFX(true);
  _speedBoostMultiplier = multiplier;
  _speedBoostTimeLeft = std::max(_speedBoostTimeLeft, 0.0f) + duration;
}

void SnakeStatusEffects::ActivateInvulnerability(float duration) {
  if (duration <= 0) return;
  _invulnerable = true;
  _invulnerabilityTimeLeft = std::max(_invulnerabilityTimeLeft, 0.0f) + duration;
}

}  // namespace game
