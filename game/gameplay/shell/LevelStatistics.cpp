/*
 * Gathers the figures of one attempt in a single process-wide record and packs them into an
 * analytics event. LevelStart wipes the record, the setters and public fields fill it, and
 * LevelEnd passes it through FillEndGameEvent to the event queue. SetEndTime needs the start time
 * set before it, and SetObjectivesLeft needs the initial objectives. LevelEnd calls neither of
 * them, so the caller must do so first.
 */
#include "game/gameplay/shell/LevelStatistics.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/server/ServerTimeController.h"
#include "framework/services/telemetry/BiGameEventModel.h"
#include "framework/services/telemetry/IBiGameEventModelProvider.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/shell/CoreService.h"
#include "platform/engine/Time.h"

namespace game {

namespace {

// The shortest text that reads back as the value, always with a point ("0.2", "3").
std::string MachineNumber(float value) {
  // std::to_chars would spell these values "inf" and "nan", so they get their own words here.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buffer[32];
  // Without a precision argument this ignores the locale and writes the fewest digits that
  // round-trip: 0.2f becomes "0.2", not "0.200000003".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string LoseCauseName(int reason) {
  switch (reason) {
    case 0: return "TIME_UP";
    case 1: return "EXPLOSION";
    case 2: return "COLLISION_WAGON";
    // An unlisted reason is written as its number, so 7 gives "7" and the event can still be
    // built.
    default: return std::to_string(reason);
  }
}

// Finds the count by a linear search, which keeps the order of first use, and adds a 0 entry for a
// new name. The reference points into the vector, and a later insertion may move the elements, so
// use it at once.
int& CountOf(LevelStatistics::Counts& counts, std::string_view name) {
  for (auto& [key, count] : counts)
    if (key == name) return count;
  return counts.emplace_back(std::string(name), 0).second;
}

}  // namespace

LevelStatistics& LevelStatistics::Instance() {
  static LevelStatistics statistics;
  return statistics;
}

// Resets field by field because the one instance serves attempt after attempt. A field added to
// the class must be added here too, or its value carries over into the next level.
void LevelStatistics::LevelStart() {
  levelId.clear();
  ordinal = levelTime = winsteakTier = 0;
  initialObjectives.clear();
  pregameBoosters.clear();
  ingameBoosters.clear();
  endgamePurchases = endReason = timeLeft = levelDuration = 0;
  objectivesLeft = distanceTraveled = 0;
  startTime = endTime = 0;
}

int64_t LevelStatistics::GetServerTimestamp() {
  CoreService& core = CoreService::Instance();
  // The server clock is used only while logged in and when its controller resolves; otherwise the
  // device's UTC clock stands in.
  if (core.LoggedIn())
    if (auto clock = core.Resolve<framework::ServerTimeController>()) return clock->Time();
  return platform::WallClock::UtcNowUnixSeconds();
}

void LevelStatistics::SetStartTime() { startTime = GetServerTimestamp(); }

void LevelStatistics::SetEndTime() {
  endTime = GetServerTimestamp();
  // This is clock time, so pauses count: a start at 1000 and an end at 1090 give 90 seconds.
  levelDuration = static_cast<int>(endTime - startTime);
}

void LevelStatistics::AddInitialObjectives(const std::vector<ObjectiveModel>& objectives) {
  // Calling an empty std::function throws, so without the hook no objectives are recorded, and
  // SetObjectivesLeft then yields 0.
  if (!CollectableNameOf) return;
  // Objectives that share a name are merged: counts of 5 and 3 become one entry of 8.
  for (const ObjectiveModel& o : objectives)
    if (std::optional<std::string> name = CollectableNameOf(o.ElementNumber)) CountOf(initialObjectives, *name) += o.ElementCount;
}

void LevelStatistics::AddPregameBoosters(const std::vector<std::shared_ptr<const BoosterAsset>>& boosters) {
  for (const auto& booster : boosters)
    if (booster) pregameBoosters.push_back(booster->name);
}

void LevelStatistics::AddIngameBooster(const BoosterAsset& booster) {
  // The first use lists the kinds at 0, so the event also shows those never used. The name lookup
  // is dereferenced unchecked, so each value from 0 up to BOOSTER_KIND_COUNT must have a name.
  if (ingameBoosters.empty())
    for (int i = 0; i < VondleGameConstants::BOOSTER_KIND_COUNT; ++i)
      ingameBoosters.emplace_back(std::string(*platform::serial::EnumToName(static_cast<IGB_Boosters>(i))), 0);
  if (const std::string_view* kind = platform::serial::EnumToName(booster.Type)) CountOf(ingameBoosters, *kind) += 1;
}

void LevelStatistics::SetObjectivesLeft(const std::vector<ObjectiveModel>& objectives) {
  int sum = 0;
  for (const auto& [name, count] : initialObjectives) sum += count;
  // Guards the division below when no initial objective was recorded.
  if (sum == 0) {
    objectivesLeft = 0;
    return;
  }
  int total = 0;
  // Completed objectives add nothing. With 15 elements at the start and one open objective of 5,
  // the result is 5 / 15 = 0.333, stored as 0.33; 1 of 8 is 12.5 hundredths and becomes 0.12.
  for (const auto& o : objectives)
    if (!o.IsCompleted()) total += o.ElementCount;
  // Two decimals, halves to the even neighbour.
  objectivesLeft = static_cast<float>(std::nearbyint(static_cast<double>(total) / sum * 100.0) / 100.0);
}

void LevelStatistics::FillEndGameEvent(framework::BiGameEventModel& event) const {
  using Json = nlohmann::ordered_json;
  event.event_name = "end_game";
  // Starting from an explicit object makes an empty list come out as {} instead of null. The
  // ordered JSON type keeps insertion order, where the default one would sort the keys.
  Json objectivesJson = Json::object();
  for (const auto& [name, count] : initialObjectives) objectivesJson[name] = count;
  Json igb = Json::object();
  for (const auto& [name, count] : ingameBoosters) igb[name] = count;
  // The nested objects are dumped to text first, so a reader has to parse level_objectives, pgb
  // and igb a second time.
  Json first = {{"level_id", levelId},
                {"ordinal", std::to_string(ordinal)},
                {"starting_time", std::to_string(levelTime)},
                {"level_objectives", objectivesJson.dump()}};
  Json second = {{"winsteak_tier", std::to_string(winsteakTier)},
                 {"pgb", Json(pregameBoosters).dump()},
                 {"igb", igb.dump()},
                 {"egb", Json(endgamePurchases).dump()}};
  // Machine numbers are written the same on every device ("0.2", never "0,2").
  Json third = {{"end_reason", std::to_string(endReason)},
                {"end_reason_detail", LoseCauseName(endReason)},
                {"time_left", std::to_string(timeLeft)},
                {"objectives_left", MachineNumber(objectivesLeft)},
                {"level_duration", std::to_string(levelDuration)},
                {"distance_traveled", MachineNumber(distanceTraveled)}};
  event.event_params = {first.dump(), second.dump(), third.dump()};
  event.event_values = {static_cast<double>(startTime), static_cast<double>(endTime)};
}

void LevelStatistics::LevelEnd() {
  CoreService& core = CoreService::Instance();
  // Nothing is stored for later: an attempt that ends while logged out sends no event.
  if (!core.LoggedIn()) return;
  std::shared_ptr<framework::IBiGameEventSystem> queue = core.Resolve<framework::IBiGameEventSystem>();
  if (!queue) return;
  std::shared_ptr<framework::IBiGameEventModelProvider> provider = queue->DataProvider();
  if (!provider) return;
  framework::BiGameEventModel event = provider->CreateEventModelBase();
  FillEndGameEvent(event);
  queue->EnqueueEvent(std::move(event));
  queue->ForceSendEvents();
}

}  // namespace game
