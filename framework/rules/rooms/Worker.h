#pragma once
// One character assigned to a room: its share of extra production (0.1 adds a tenth of
// what the room produced in the call).
#include <string>
#include <utility>

namespace framework::morvane::characters {

struct Worker {
  Worker(std::string characterId, double productionBoostFactor)
      : character_id(std::move(characterId)), production_boost_factor(productionBoostFactor) {}

  std::string character_id;
  double production_boost_factor;
};

}  // namespace framework::morvane::characters
