#pragma once
// Helpers shared by the engine's sources; not part of its interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/rules/buildings/BuildingStaticModel.h"
#include "framework/rules/resources/Tables.h"

namespace framework::morvane::buildings::detail {

// The resource and worker id that means none.
inline const std::string NONE = "none";

inline std::optional<std::string_view> View(const std::string& text) { return std::string_view(text); }

// Whether every build array holds an entry for `level`: the entries a construction of
// that level reads, its experience included.
inline bool HasBuildEntries(const BuildingStaticModel& b, int64_t level) {
  const auto has = [level](const auto& table) { return level >= 0 && level < static_cast<int64_t>(table.size()); };
  return has(b.build_resource_1) && has(b.build_cost_1) && has(b.build_resource_2) && has(b.build_cost_2) &&
         has(b.build_duration) && has(b.experience_reward);
}

// The last buildable level.
inline int64_t LastLevel(const BuildingStaticModel& b) { return static_cast<int64_t>(b.build_cost_1.size()) - 1; }

}  // namespace framework::morvane::buildings::detail
