#pragma once
// The player's account record as the server keeps it. The registration and login replies
// populate the one bound instance in place, so subscriptions to the observable members
// survive a later login: resources merge by name (a resource the reply leaves out stays),
// the nick and the rating are set in their observables. The fields kept on null keep
// their value when a reply carries JSON null.
//
// id_user is the login credential: it is shown or handed on only where the framework
// needs it (the splash, the crash reporter), never logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "framework/kernel/collections/IModel.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/serial/Fwd.h"

namespace framework {

class UserModel : public IModel {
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
  std::string clanId;  // "none" or empty: in no clan
  std::optional<std::string> clanName;
  std::map<std::string, std::string> clanVisuals;
  int64_t clanLeaveDate = 0;  // Unix seconds
  int64_t clanExpelDate = 0;  // Unix seconds
  platform::ReactiveProperty<std::string> nick;
  std::string device;
  std::string data;
  std::string last_attack_recieved;
  std::string shield_until;
  // By resource name; population sets the existing observables, so their subscribers stay.
  std::map<std::string, platform::ReactiveProperty<int32_t>> resources;
  platform::ReactiveProperty<int32_t> elo{0};
  std::map<std::string, SocialNetworkData> social_network_data;  // linked accounts by network
  bool isfirstSessionOfDay = false;
  bool isTutorialRunning = false;  // not serialized; set by the tutorial controller
  std::string currentTutorialId;   // not serialized; the state-machine tutorial running, empty for none
  int32_t first_session = 0;
  std::string arena_rank = "notRanked";
  int64_t data_save_time = 0;
  std::string test_ab_current;
  std::string test_ab_current_variant;
  std::string test_ab_data_variant;
  // Install attribution; absent until the server knows it.
  std::optional<std::string> AfAdsetId;
  std::optional<std::string> IsRetargeting;
  std::optional<std::string> ServerAppsflyerId;
  std::optional<std::string> MediaSource;
  std::optional<std::string> Campaign;
  std::optional<std::string> AdSet;
  std::optional<std::string> AfChannel;
  std::optional<std::string> AfAdType;
  std::optional<std::string> AdvertisingId;

  static void Describe(platform::serial::Fields<UserModel>& f);

  std::string Id() const override { return id_user; }
  void SetId(const std::string&) override {}  // the server names the user
  const std::string& LastAttackRecieved() const { return last_attack_recieved; }
  const std::string& ShieldUntil() const { return shield_until; }
  // Some social network account is linked to this profile.
  bool IsUserModelLinked() const { return !social_network_data.empty(); }
  // "default", or the test name and variant joined by "/" when both are set.
  std::string player_tag_1() const;
};

}  // namespace framework
