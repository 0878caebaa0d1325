#pragma once
// One event of the in-house telemetry queue: what happened (name, text parameters,
// numbers) and the game's context when it happened (goal, sub-goals, ads, player tags,
// resources). The queue stamps event_time when it takes the event.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace framework {

class BiGameEventModel {
 public:
  std::string event_name;
  std::vector<std::string> event_params;
  std::vector<double> event_values;
  int64_t event_time = 0;  // Unix seconds
  std::string current_goal;
  std::vector<std::string> current_subgoals;
  bool noads = false;
  int32_t ads_viewed = 0;
  std::vector<std::string> player_tags;
  std::map<std::string, double> current_resources;
  // Gone out with a server call whose outcome is still open; neither sent nor saved.
  bool SendFlagActive = false;

  static void Describe(platform::serial::Fields<BiGameEventModel>& f);

  bool operator==(const BiGameEventModel&) const = default;
};

}  // namespace framework
