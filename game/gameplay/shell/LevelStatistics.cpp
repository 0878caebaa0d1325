#include "game/gameplay/shell/LevelStatistics.h"

#include <cmath>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/shell/CoreService.h"
#include "platform/engine/Time.h"

namespace game {

LevelStatistics& LevelStatistics::Instance() {
  static LevelStatistics statistics;
  return statistics;
}

void LevelStatistics::LevelStart() { *this = LevelStatistics(); }

int LevelStatistics::GetServerTimestamp() {
  // The server clock arrives with the framework bridge; until then the device's.
  return static_cast<int>(platform::WallClock::UtcNowUnixSeconds());
}

void LevelStatistics::SetStartTime() { startTime = GetServerTimestamp(); }

void LevelStatistics::SetEndTime() {
  endTime = GetServerTimestamp();
  levelDuration = endTime - startTime;
}

void LevelStatistics::AddInitialObjectives(const std::vector<ObjectiveModel>&) {
  // Objectives are recorded by the name of their collectable model in the current theme;
  // an element without a model is left out. No theme carries collectable models yet.
}

void LevelStatistics::AddPregameBoosters(const std::vector<std::shared_ptr<const BoosterAsset>>& boosters) {
  for (const auto& booster : boosters)
    if (booster) pregameBoosters.push_back(booster->name);
}

void LevelStatistics::AddIngameBooster(const BoosterAsset& booster) {
  if (ingameBoosters.empty())
    for (int i = 0; i < VondleGameConstants::BOOSTER_KIND_COUNT; ++i)
      ingameBoosters[std::string(*platform::serial::EnumToName(static_cast<IGB_Boosters>(i)))] = 0;
  ingameBoosters[std::string(*platform::serial::EnumToName(booster.Type))] += 1;
}

void LevelStatistics::SetObjectivesLeft(const std::vector<ObjectiveModel>& objectives) {
  int sum = 0;
  for (const auto& [name, count] : initialObjectives) sum += count;
  if (sum == 0) {
    objectivesLeft = 0;
    return;
  }
  int total = 0;
  for (const auto& o : objectives)
    if (!o.IsCompleted()) total += o.ElementCount;
  // Two decimals, halves to the even neighbour.
  objectivesLeft = static_cast<float>(std::nearbyint(static_cast<double>(total) / sum * 100.0) / 100.0);
}

void LevelStatistics::LevelEnd() {
  if (!CoreService::Instance().LoggedIn()) return;
  // The event queue is reached through the framework bridge once it exists.
}

}  // namespace game
