#include "framework/records/ClanRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void ClanDynamicModel::Describe(platform::serial::Fields<ClanDynamicModel>& f) {
  f("id", &ClanDynamicModel::id);
  f("name", &ClanDynamicModel::name);
  f("description", &ClanDynamicModel::description);
  f("leaderId", &ClanDynamicModel::leaderId);
  f("visuals", &ClanDynamicModel::visuals);
  f("score", &ClanDynamicModel::score);
  f("maxMembers", &ClanDynamicModel::maxMembers);
  f("countryCode", &ClanDynamicModel::countryCode);
  f("membersCount", &ClanDynamicModel::membersCount);
}

}  // namespace framework
