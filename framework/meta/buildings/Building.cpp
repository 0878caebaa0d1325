/*
 * Reads the values of a building that change with its level out of its template's arrays. Each
 * getter first handles a missing template by returning 0 or "none" without a log line, then hands
 * its array to one shared helper that clamps the level. The caller passes the level, so a getter
 * can be asked about a level the building hasn't reached.
 */
#include "framework/meta/buildings/Building.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace framework {
namespace {

// Returns a copy, not a reference, because a caller may pass a temporary list that is gone after
// the call.
template <class T>
T AtClamped(const std::vector<T>& list, int32_t level, const T& fallback, const std::string& templateId,
            const char* what) {
  // Must come before the clamp: with no elements the last index would be -1, below the lower bound
  // of 0.
  if (list.empty()) {
    platform::Log::Error("#Building# Building template " + templateId + " has no " + what);
    return fallback;
  }
  // With five entries, level 7 reads index 4 and level -1, a first construction, reads index 0.
  const auto last = static_cast<int32_t>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// Stands in for an optional array that the template doesn't have, so its absence is reported like
// an empty array.
const std::vector<int32_t> NO_VALUES;
const std::string NONE = "none";

}  // namespace

int32_t Building::GetBuildDuration(int32_t level) const {
  return Template ? AtClamped(Template->build_duration, level, 0, Template->id, "build_duration") : 0;
}

int32_t Building::GetExperienceReward(int32_t level) const {
  return Template ? AtClamped(Template->experience_reward, level, 0, Template->id, "experience_reward") : 0;
}

int32_t Building::GetMainBuildingRequirement(int32_t level) const {
  if (!Template) return 0;
  return AtClamped(Template->main_building_requeriment.value_or(NO_VALUES), level, 0, Template->id,
                   "main_building_requeriment");
}

int32_t Building::GetMaxPerMainBuildingLevel(int32_t mainBuildingLevel) const {
  return Template ? AtClamped(Template->max_per_main_building_level, mainBuildingLevel, 0, Template->id,
                              "max_per_main_building_level")
                  : 0;
}

std::string Building::GetResourceProduced(int32_t level) const {
  return Template ? AtClamped(Template->resource_produced, level, NONE, Template->id, "resource_produced") : NONE;
}

int32_t Building::GetResourceProduction(int32_t level) const {
  return Template ? AtClamped(Template->resource_production, level, 0, Template->id, "resource_production") : 0;
}

int32_t Building::GetResourceStorage(int32_t level) const {
  return Template ? AtClamped(Template->resource_storage, level, 0, Template->id, "resource_storage") : 0;
}

int32_t Building::GetBoostCost(int32_t level) const {
  return Template ? AtClamped(Template->boost_cost, level, 0, Template->id, "boost_cost") : 0;
}

std::string Building::GetBuildResource(int32_t level, int32_t resourceIndex) const {
  if (!Template) return NONE;
  if (resourceIndex == 0) return AtClamped(Template->build_resource_1, level, NONE, Template->id, "build_resource_1");
  if (resourceIndex == 1) return AtClamped(Template->build_resource_2, level, NONE, Template->id, "build_resource_2");
  return NONE;
}

int32_t Building::GetBuildCost(int32_t level, int32_t resourceIndex) const {
  if (!Template) return 0;
  if (resourceIndex == 0) return AtClamped(Template->build_cost_1, level, 0, Template->id, "build_cost_1");
  if (resourceIndex == 1) return AtClamped(Template->build_cost_2, level, 0, Template->id, "build_cost_2");
  return 0;
}

}  // namespace framework
