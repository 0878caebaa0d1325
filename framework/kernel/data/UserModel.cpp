#include "framework/kernel/data/UserModel.h"

#include "platform/serial/Serial.h"

namespace framework {

void UserModel::Describe(platform::serial::Fields<UserModel>& f) {
  using platform::serial::KeepWhenNull;
  f("funnel", &UserModel::funnel);
  f("id_user", &UserModel::id_user);
  f("clanId", &UserModel::clanId);
  f("clanName", &UserModel::clanName);
  f("clanVisuals", &UserModel::clanVisuals);
  f("clanLeaveDate", &UserModel::clanLeaveDate);
  f("clanExpelDate", &UserModel::clanExpelDate);
  f("nick", &UserModel::nick);
  f("device", &UserModel::device);
  f("data", &UserModel::data);
  f("last_attack_recieved", &UserModel::last_attack_recieved);
  f("shield_until", &UserModel::shield_until);
  f("resources", &UserModel::resources);
  f("elo", &UserModel::elo);
  f("social_network_data", &UserModel::social_network_data);
  f("isfirstSessionOfDay", &UserModel::isfirstSessionOfDay);
  f("first_session", &UserModel::first_session);
  f("arena_rank", &UserModel::arena_rank);
  f("data_save_time", &UserModel::data_save_time, KeepWhenNull);
  f("test_ab_current", &UserModel::test_ab_current, KeepWhenNull);
  f("test_ab_current_variant", &UserModel::test_ab_current_variant, KeepWhenNull);
  f("test_ab_data_variant", &UserModel::test_ab_data_variant, KeepWhenNull);
  f("af_adset_id", &UserModel::AfAdsetId, KeepWhenNull);
  f("is_retargeting", &UserModel::IsRetargeting, KeepWhenNull);
  f("appsflyer_id", &UserModel::ServerAppsflyerId, KeepWhenNull);
  f("media_source", &UserModel::MediaSource, KeepWhenNull);
  f("campaign", &UserModel::Campaign, KeepWhenNull);
  f("af_adset", &UserModel::AdSet, KeepWhenNull);
  f("af_channel", &UserModel::AfChannel, KeepWhenNull);
  f("af_ad_type", &UserModel::AfAdType, KeepWhenNull);
  f("advertising_id", &UserModel::AdvertisingId, KeepWhenNull);
}

void UserModel::SocialNetworkData::Describe(platform::serial::Fields<SocialNetworkData>& f) {
  f("id", &SocialNetworkData::id)("social_network", &SocialNetworkData::social_network)(
      "real_name", &SocialNetworkData::real_name)("email", &SocialNetworkData::email)("extra", &SocialNetworkData::extra);
}

std::string UserModel::player_tag_1() const {
  if (test_ab_current.empty() || test_ab_current_variant.empty()) return "default";
  return test_ab_current + "/" + test_ab_current_variant;
}

}  // namespace framework
