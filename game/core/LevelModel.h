#pragma once
// A level's record, authored inside its template (and in the older level files).
#include <optional>
#include <string>
#include <vector>

#include "game/core/VondleGameConstants.h"
#include "platform/core/Math.h"
#include "platform/serial/Serial.h"

namespace game {

class ObjectiveModel {
 public:
  enum class ObjectiveType : int { GET_ELEMENTS = 0 };

  ObjectiveType Type = ObjectiveType::GET_ELEMENTS;
  int ElementNumber = 0;
  int ElementCount = 0;        // still to be collected
  int FlyingElementCount = 0;  // collected, icon still on its way

  // Met as soon as the last needed item is on its way.
  bool IsCompleted() const { return ElementCount - FlyingElementCount <= 0; }
  int Remaining() const { return ElementCount - FlyingElementCount; }
  ObjectiveModel Clone() const { return *this; }
  ObjectiveModel ShallowCopy() const { return *this; }

  static void Describe(platform::serial::Fields<ObjectiveModel>& f);
};

PLATFORM_SERIAL_ENUM_NAMES(ObjectiveModel::ObjectiveType, GET_ELEMENTS)

class BonusModel {
 public:
  float Percentage = 0;
  IGB_Boosters Booster = IGB_Boosters::MAGNET;
  static void Describe(platform::serial::Fields<BonusModel>& f);
};

class LevelModel {
 public:
  std::string Name;
  int order = 0;
  int difficulty = 0;
  platform::Vec3 snakeInitialPosition{0, 0, -15};
  platform::Vec3 snakeInitialRotation{0, 0, 0};
  float _initialTrainSpeed = 6;
  float _incrementSpeedPerWagon = 2;
  int timeToCompleteLevel = 180;
  int _itemsPerWagon = 20;
  int _totalCollectables = 0;
  std::vector<ObjectiveModel> objectives;
  std::vector<BonusModel> _bonus;
  platform::Vec2 _chunkSize{10, 10};

  platform::Vec2 ChunkSize() const { return _chunkSize; }

  static void Describe(platform::serial::Fields<LevelModel>& f);
};

}  // namespace game
