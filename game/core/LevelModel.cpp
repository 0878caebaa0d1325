#include "game/core/LevelModel.h"

namespace game {

void ObjectiveModel::Describe(platform::serial::Fields<ObjectiveModel>& f) {
  f("Type", &ObjectiveModel::Type);
  f("ElementNumber", &ObjectiveModel::ElementNumber);
  f("ElementCount", &ObjectiveModel::ElementCount);
  f("FlyingElementCount", &ObjectiveModel::FlyingElementCount);
}

void BonusModel::Describe(platform::serial::Fields<BonusModel>& f) {
  f("Percentage", &BonusModel::Percentage);
  f("Booster", &BonusModel::Booster);
}

void LevelModel::Describe(platform::serial::Fields<LevelModel>& f) {
  f("Name", &LevelModel::Name);
  f("order", &LevelModel::order);
  f("difficulty", &LevelModel::difficulty);
  f("snakeInitialPosition", &LevelModel::snakeInitialPosition);
  f("snakeInitialRotation", &LevelModel::snakeInitialRotation);
  f("_initialTrainSpeed", &LevelModel::_initialTrainSpeed);
  f("_incrementSpeedPerWagon", &LevelModel::_incrementSpeedPerWagon);
  f("timeToCompleteLevel", &LevelModel::timeToCompleteLevel);
  f("_itemsPerWagon", &LevelModel::_itemsPerWagon);
  f("_totalCollectables", &LevelModel::_totalCollectables);
  f("objectives", &LevelModel::objectives);
  f("_bonus", &LevelModel::_bonus);
  f("_chunkSize", &LevelModel::_chunkSize);
}

}  // namespace game
