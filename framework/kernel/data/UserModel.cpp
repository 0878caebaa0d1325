/*
 * Ties the profile record's members to their keys in the serialized form, and derives the A/B tag
 * from two of them. A member has to be listed in Describe to be read from a reply or written out;
 * isTutorialRunning and currentTutorialId are left off on purpose and stay local to the running
 * game.
 */
#include "framework/kernel/data/UserModel.h"

namespace framework {

void UserModel::Describe(platform::serial::Fields<UserModel>& f) {
  f("funnel", &UserModel::funnel);
  f("id_user", &UserModel::id_user);
  f("nick", &UserModel::nick);
  f("device", &UserModel::device);
  f("data", &UserModel::data);
  f("resources", &UserModel::resources);
  f("elo", &UserModel::elo);
  f("isfirstSessionOfDay", &UserModel::isfirstSessionOfDay);
  f("first_session", &UserModel::first_session);
  f("arena_rank", &UserModel::arena_rank);
  f("test_ab_current", &UserModel::test_ab_current);
  f("Campaign", &UserModel::Campaign);
  f("test_ab_current_variant", &UserModel::test_ab_current_variant);
  f("social_network_data", &UserModel::social_network_data);
  f("clanId", &UserModel::clanId);
  f("clanLeaveDate", &UserModel::clanLeaveDate);
  f("clanExpelDate", &UserModel::clanExpelDate);
}

void UserModel::SocialNetworkData::Describe(platform::serial::Fields<SocialNetworkData>& f) {
  f("id", &SocialNetworkData::id)("social_network", &SocialNetworkData::social_network)(
      "real_name", &SocialNetworkData::real_name)("email", &SocialNetworkData::email)("extra", &SocialNetworkData::extra);
}

std::string UserModel::player_tag_1() const {
  // Either part missing falls back to "default", so a test "t" without a variant does not yield
  // "t/".
  if (test_ab_current.empty() || test_ab_current_variant.empty()) return "default";
  return test_ab_current + "/" + test_ab_current_variant;
}

}  // namespace framework
