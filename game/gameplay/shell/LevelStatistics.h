#pragma once
// The record of one attempt at a level, for the end-of-level event "end_game".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/shell/LevelModel.h"

namespace game {

class BoosterAsset;

class LevelStatistics {
 public:
  static LevelStatistics& Instance();

  std::string levelId;
  int ordinal = 0;
  int levelTime = 0;
  std::map<std::string, int> initialObjectives;
  int winsteakTier = 0;
  std::vector<std::string> pregameBoosters;
  std::map<std::string, int> ingameBoosters;
  int endgamePurchases = 0;
  int endReason = 0;
  int timeLeft = 0;
  float objectivesLeft = 0;
  int levelDuration = 0;
  int startTime = 0;
  int endTime = 0;
  float distanceTraveled = 0;

  void LevelStart();
  static int GetServerTimestamp();
  void SetStartTime();
  void SetEndTime();
  void AddInitialObjectives(const std::vector<ObjectiveModel>& objectives);
  void AddPregameBoosters(const std::vector<std::shared_ptr<const BoosterAsset>>& boosters);
  void AddIngameBooster(const BoosterAsset& booster);
  void SetObjectivesLeft(const std::vector<ObjectiveModel>& objectives);
  // Sends the event; only while the game is logged in.
  void LevelEnd();
};

}  // namespace game
