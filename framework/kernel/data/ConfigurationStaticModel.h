#pragma once
// The game's one configuration record, held in the static model under the id "config".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework {

class ConfigurationStaticModel {
 public:
  virtual ~ConfigurationStaticModel() = default;

  bool evolution_reset = false;
  bool video_ads_enabled = false;  // the video-ad system asks before each ad
  int32_t max_daily_video_ads = 0;
  std::vector<std::string> video_ad_providers_order;
  float required_version = 0.0f;
  int32_t max_history_messages = 0;
  std::string clan_creation_resource;
  int32_t clan_creation_resource_amount = 0;
  int32_t clan_creation_min_level = 0;
  int32_t clan_join_min_hours = 0;
  int32_t clan_expel_min_hours = 0;
  int32_t clan_max_members = 0;
  std::vector<std::string> gift_resources;
  std::vector<std::string> gift_values;

  static void Describe(platform::serial::Fields<ConfigurationStaticModel>& f);
};

}  // namespace framework
