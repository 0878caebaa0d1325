#include "framework/services/telemetry/BiGameEventModel.h"

namespace framework {

void BiGameEventModel::Describe(platform::serial::Fields<BiGameEventModel>& f) {
  f("event_name", &BiGameEventModel::event_name);
  f("event_params", &BiGameEventModel::event_params);
  f("event_values", &BiGameEventModel::event_values);
  f("event_time", &BiGameEventModel::event_time);
  f("current_goal", &BiGameEventModel::current_goal);
  f("current_subgoals", &BiGameEventModel::current_subgoals);
  f("noads", &BiGameEventModel::noads);
  f("ads_viewed", &BiGameEventModel::ads_viewed);
  f("player_tags", &BiGameEventModel::player_tags);
  f("current_resources", &BiGameEventModel::current_resources);
}

}  // namespace framework
