/*
 * Binds the fields of a level's record to the names they carry in content, for reading and writing
 * alike. LevelModel nests the other two through its objectives and _bonus lists. Ranges are
 * declared beside the fields that have them; the rest are bound without limits.
 */
#include "game/core/LevelModel.h"

namespace game {

void ObjectiveModel::Describe(platform::serial::Fields<ObjectiveModel>& f) {
  f("Type", &ObjectiveModel::Type);
  f("ElementNumber", &ObjectiveModel::ElementNumber, platform::serial::Range(0, 1000));
  // Both counts are bounded separately, not against each other: 2 still needed with 3 flying
  // passes both ranges, and Remaining then gives -1, which IsCompleted counts as met.
  f("ElementCount", &ObjectiveModel::ElementCount, platform::serial::Range(0, 100000));
  f("FlyingElementCount", &ObjectiveModel::FlyingElementCount, platform::serial::Range(0, 100000));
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
  f("timeToCompleteLevel", &LevelModel::timeToCompleteLevel, platform::serial::Range(1, 3600));
  f("_itemsPerWagon", &LevelModel::_itemsPerWagon, platform::serial::Range(1, 100000));
  f("_totalCollectables", &LevelModel::_totalCollectables, platform::serial::Range(0, 1000000));
  f("objectives", &LevelModel::objectives);
  f("_bonus", &LevelModel::_bonus);
  f("_chunkSize", &LevelModel::_chunkSize, platform::serial::Range(0.1, 10000));
}

}  // namespace game
