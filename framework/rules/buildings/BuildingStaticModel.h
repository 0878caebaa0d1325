#pragma once
// A building template: what can be built, with per-level arrays of costs, durations,
// requirements, production and storage. Entry L of the build arrays builds level L;
// the production arrays describe an instance standing at that level. Game data holds
// the same records under the same keys; the rules engine never writes one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework::morvane::buildings {

struct BuildingStaticModel {
  std::string id;
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  std::string category;
  std::string worker_required;  // the worker resource one construction occupies; "none": no worker
  std::vector<std::string> build_resource_1;
  std::vector<int32_t> build_cost_1;  // its length is the number of levels
  std::vector<std::string> build_resource_2;
  std::vector<int32_t> build_cost_2;
  std::vector<int32_t> build_duration;  // seconds; 0 completes at once, negative is unbuildable
  std::vector<int32_t> experience_reward;
  // Lowest main-building level per level built; absent: no requirement at all.
  std::optional<std::vector<int32_t>> main_building_requeriment;
  std::vector<int32_t> max_per_main_building_level;  // indexed by the main building's level
  std::vector<std::string> resource_produced;
  std::vector<int32_t> resource_production;  // units per hour
  std::vector<int32_t> resource_storage;
  std::vector<int32_t> boost_cost;
  int32_t boost_duration = 0;
  double boost_factor = 0.0;
  bool produce_when_full = false;

  static void Describe(platform::serial::Fields<BuildingStaticModel>& f);
};

}  // namespace framework::morvane::buildings
