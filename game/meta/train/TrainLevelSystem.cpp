#include "game/meta/train/TrainLevelSystem.h"

#include <algorithm>

#include "game/gameplay/collectables/ICollectable.h"
#include "game/gameplay/shell/IPlayerController.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"

namespace game {

void TrainLevelSystem::Describe(platform::serial::Fields<TrainLevelSystem>& f) {
  f("_levelUpEnabled", &TrainLevelSystem::_levelUpEnabled);
  f("_objectsPerLevel", &TrainLevelSystem::_objectsPerLevel);
  f("_objectsPerWagon", &TrainLevelSystem::_objectsPerWagon);
}

void TrainLevelSystem::OnCreated() { _player.Reset(Owner().GetComponentInParent<PlayerControllerBase>()); }

bool TrainLevelSystem::Collect(ICollectable* collectable) {
  if (!collectable) return false;
  if (PlayerControllerBase* player = _player.Get()) player->Collect(*collectable);
  if (OnCollectableCollected) OnCollectableCollected(*collectable);
  if (!_levelUpEnabled) return false;
  ++_objects;
  const int needed = std::max(1, _objectsPerLevel * std::max(1, _objectsPerWagon));
  if (PlayerControllerBase* player = _player.Get()) player->OnUpdateLevelVisual(static_cast<float>(_objects) / static_cast<float>(needed));
  if (_objects < needed) return false;
  _objects = 0;
  ++_level;
  if (PlayerControllerBase* player = _player.Get()) player->OnLevelUp(1);
  return true;
}

}  // namespace game
