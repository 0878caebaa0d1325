/*
 * Passes each item to the player, or straight to the item itself when there is no player, and
 * counts the ones taken toward the current level's quota. A full quota goes through ForceLevelUp,
 * which clears the count, then tells the player and last the level callback. The level is kept
 * from 0 but announced from 1. _objectsPerWagon must be set before items arrive: at its initial 0
 * the quota is 0 and a single item raises the level.
 */
#include "game/meta/train/TrainLevelSystem.h"

#include <algorithm>

#include "game/core/ICollectable.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/snake/SnakeController.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"

namespace game {

void TrainLevelSystem::Describe(platform::serial::Fields<TrainLevelSystem>& f) {
  f("_levelUpEnabled", &TrainLevelSystem::_levelUpEnabled);
  f("_objectsPerLevel", &TrainLevelSystem::_objectsPerLevel);
  f("_currentLevel", &TrainLevelSystem::_currentLevel);
  f("_objectsPerWagon", &TrainLevelSystem::_objectsPerWagon);
}

void TrainLevelSystem::OnCreated() {
  PlayerControllerBase* player = GetComponent<PlayerControllerBase>();
  _player.Reset(player);
  if (player) {
    // A snake shows its growth itself.
    const bool snake = dynamic_cast<SnakeController*>(player) != nullptr;
    _useLevelProgress = !snake;
    if (!_levelUpEnabled || snake) player->DisableLevelUpVisuals();
  }
  RaiseLevelChanged();
}

void TrainLevelSystem::RaiseLevelChanged() const {
  if (_onLevelChanged) _onLevelChanged(_currentLevel + 1);
}

bool TrainLevelSystem::Collect(ICollectable* collectable) {
  if (!collectable) return false;
  PlayerControllerBase* player = _player.Get();
  const bool started = player ? player->Collect(*collectable) : collectable->Collect(GetTransform(), platform::Vec3(0), nullptr);
  if (!started) return false;
  // Raised before the level checks, so listeners hear of items even with level-ups disabled or
  // past the last entry.
  OnCollectableCollected.Invoke(*collectable);
  if (!_levelUpEnabled) return false;
  ++_currentObjects;
  // The count already includes this item and is not yet cleared, so the filling item shows a full
  // bar, 40 of 40, before the level changes.
  if (_useLevelProgress && player) player->OnUpdateLevelVisual(GetCurrentLevelProgress());
  if (_currentLevel < 0 || _currentLevel >= static_cast<int>(_objectsPerLevel.size())) return false;
  if (_currentObjects < _objectsPerLevel[static_cast<size_t>(_currentLevel)] * _objectsPerWagon) return false;
  ForceLevelUp();
  return true;
}

float TrainLevelSystem::GetCurrentLevelProgress() const {
  if (!_levelUpEnabled || _currentLevel < 0 || _currentLevel >= static_cast<int>(_objectsPerLevel.size())) return 0;
  const int needed = _objectsPerLevel[static_cast<size_t>(_currentLevel)] * _objectsPerWagon;
  // An empty quota has no progress, and dividing by it is avoided.
  if (needed <= 0) return 0;
  return std::clamp(static_cast<float>(_currentObjects) / static_cast<float>(needed), 0.0f, 1.0f);
}

void TrainLevelSystem::ForceLevelUp() {
  // Level and count change before anyone is told, so the player and the callback both read the new
  // state.
  ++_currentLevel;
  _currentObjects = 0;
  if (PlayerControllerBase* player = _player.Get()) player->OnLevelUp(1);
  RaiseLevelChanged();
}

void TrainLevelSystem::ForceLevel(int level) {
  _currentObjects = 0;
  if (level == _currentLevel) return;
  _currentLevel = level;
  RaiseLevelChanged();
}

}  // namespace game
