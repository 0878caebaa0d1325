/*
 * Grants a snake one level after each random wait, in a routine that lives as long as the
 * component is enabled. Enabling finds the level system and starts the routine, and disabling
 * stops it through the stored handle, which also answers IsRunning. Without a level system no
 * routine starts.
 */
#include "game/gameplay/snake/SnakeAutoLevelUp.h"

#include <algorithm>

#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void SnakeAutoLevelUp::Describe(platform::serial::Fields<SnakeAutoLevelUp>& f) {
  f("_minimumIntervalSeconds", &SnakeAutoLevelUp::_minimumIntervalSeconds);
  f("_maximumIntervalSeconds", &SnakeAutoLevelUp::_maximumIntervalSeconds);
  f("_snakeLevelSystem", &SnakeAutoLevelUp::_snakeLevelSystem);
}

bool SnakeAutoLevelUp::IsRunning() const { return Owner().GetEngine().IsRoutineRunning(_autoLevelRoutine); }

void SnakeAutoLevelUp::OnEnabled() {
  // Ends a routine left from before, so two loops never grant levels side by side.
  StopRoutine(_autoLevelRoutine);
  if (!_snakeLevelSystem) _snakeLevelSystem.Reset(Owner().GetComponent<SnakeLevelSystem>());
  if (!_snakeLevelSystem) return;
  _autoLevelRoutine = StartRoutine(AutoLevel());
}

void SnakeAutoLevelUp::OnDisabled() { StopRoutine(_autoLevelRoutine); }

// Accepts the limits in either order and returns a wait above zero, so the loop cannot grant
// levels without a pause. Limits 10 and 5 draw from 5 to 10; a draw of -0.5 from -1 to 3 gives 3;
// two zeros give 0.1.
float SnakeAutoLevelUp::NextWait() const {
  const float low = std::min(_minimumIntervalSeconds, _maximumIntervalSeconds);
  const float high = std::max(_minimumIntervalSeconds, _maximumIntervalSeconds);
  const float wait = platform::Random::Gameplay().Range(low, high);
  if (wait > 0) return wait;
  return high > 0 ? high : 0.1f;
}

platform::Routine SnakeAutoLevelUp::AutoLevel() {
  while (Enabled() && Owner().ActiveInHierarchy()) {
    co_await platform::WaitSeconds(NextWait());
    // Looked up after the wait, during which the level system may have gone; the loop then goes on
    // without granting.
    if (SnakeLevelSystem* growth = _snakeLevelSystem.Get()) growth->GrantLevels(1);
  }
}

}  // namespace game
