#pragma once
// The record of one attempt at a level, for the end-of-level event "end_game".
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/LevelModel.h"

namespace framework {
class BiGameEventModel;
}

namespace game {

class BoosterAsset;

class LevelStatistics {
 public:
  // Name -> count pairs in the order they were first added, as the event writes them.
  using Counts = std::vector<std::pair<std::string, int>>;

  static LevelStatistics& Instance();

  std::string levelId;
  int ordinal = 0;
  int levelTime = 0;
  Counts initialObjectives;
  int winsteakTier = 0;
  std::vector<std::string> pregameBoosters;
  Counts ingameBoosters;  // every booster kind in value order once the first is used
  int endgamePurchases = 0;
  int endReason = 0;
  int timeLeft = 0;
  float objectivesLeft = 0;
  int levelDuration = 0;
  int64_t startTime = 0;  // Unix seconds, 64-bit past 2038
  int64_t endTime = 0;
  float distanceTraveled = 0;

  void LevelStart();
  static int64_t GetServerTimestamp();
  void SetStartTime();
  void SetEndTime();
  void AddInitialObjectives(const std::vector<ObjectiveModel>& objectives);
  void AddPregameBoosters(const std::vector<std::shared_ptr<const BoosterAsset>>& boosters);
  void AddIngameBooster(const BoosterAsset& booster);
  void SetObjectivesLeft(const std::vector<ObjectiveModel>& objectives);
  // Sends the event; only while the game is logged in and the event queue has a provider.
  void LevelEnd();
  // The event's parameters and values filled into `event` (its base comes from the provider).
  void FillEndGameEvent(framework::BiGameEventModel& event) const;

  // The collectable name of an element in the current theme, or none; set by the shell
  // when the game starts. Objectives whose element has no name are left out. A raw hook
  // that stays for the process: it captures nothing and asks the current collectables.
  static inline std::function<std::optional<std::string>(int element)> CollectableNameOf;
};

}  // namespace game
