#pragma once
// The player's account record as the server keeps it. The registration and login replies
// populate the one bound instance in place, so subscriptions to the observable members
// survive a later login. First cut: identity, resources, rating, the A/B test fields and the
// linked social accounts.
#include <cstdint>
#include <map>
#include <string>

#include "platform/reactive/ReactiveProperty.h"
#include "platform/serial/Serial.h"

namespace framework {

class UserModel {
 public:
  // One linked account of a social network.
  struct SocialNetworkData {
    std::string id;
    std::string social_network;
    std::string real_name;
    std::string email;
    std::string extra;
    static void Describe(platform::serial::Fields<SocialNetworkData>& f);
  };

  int32_t funnel = -1;
  std::string id_user;
  platform::ReactiveProperty<std::string> nick;
  std::string device;
  std::string data;
  // By resource name; population sets the existing observables, so their subscribers stay.
  std::map<std::string, platform::ReactiveProperty<int32_t>> resources;
  platform::ReactiveProperty<int32_t> elo{0};
  bool isfirstSessionOfDay = false;
  bool isTutorialRunning = false;  // not serialized; set by the tutorial controller
  std::string currentTutorialId;   // not serialized; the state-machine tutorial running, empty for none
  int32_t first_session = 0;
  std::string arena_rank = "notRanked";
  std::string test_ab_current;
  std::string Campaign;  // the install campaign, empty until the server resolved it
  std::string test_ab_current_variant;
  std::map<std::string, SocialNetworkData> social_network_data;  // linked accounts by network
  std::string clanId;          // "none" or empty: in no clan
  int64_t clanLeaveDate = 0;   // Unix seconds
  int64_t clanExpelDate = 0;   // Unix seconds

  static void Describe(platform::serial::Fields<UserModel>& f);

  const std::string& Id() const { return id_user; }
  // Some social network account is linked to this profile.
  bool IsUserModelLinked() const { return !social_network_data.empty(); }
  // "default", or the test name and variant joined by "/" when both are set.
  std::string player_tag_1() const;
};

}  // namespace framework
