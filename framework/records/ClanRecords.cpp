/*
 * Reads and writes clans and their members. Members are held through the IClanMember interface, so
 * the map's converter relies on the context to create each one, and ClanMembers wraps that
 * converter to replace its contents all at once or not at all.
 */
#include "framework/records/ClanRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void ClanMember::Describe(platform::serial::Fields<ClanMember>& f) {
  f("id", &ClanMember::id);
  f("nick", &ClanMember::_nick);
  f("elo", &ClanMember::_elo);
  f("level", &ClanMember::_level);
}

void ClanMembers::ReadJson(const platform::serial::Json& in, ClanMembers& value,
                           platform::serial::ReadContext& context) {
  using Map = platform::OrderedMap<std::shared_ptr<IClanMember>>;
  if (in.is_null()) return;  // kept, as a reply that leaves them out
  Map fresh;
  // The context may already hold errors from earlier fields, so only a rise in the count speaks
  // against this map.
  const std::size_t before = context.ErrorCount();
  platform::serial::Converter<Map>::Read(in, fresh, context);
  // One bad entry discards the whole new map, and the previous members stay.
  if (context.ErrorCount() == before) static_cast<Map&>(value) = std::move(fresh);
}

void ClanMembers::WriteJson(const ClanMembers& value, platform::serial::Json& out,
                            platform::serial::WriteContext& context) {
  platform::serial::Converter<platform::OrderedMap<std::shared_ptr<IClanMember>>>::Write(value, out, context);
}

void ClanDynamicModel::Describe(platform::serial::Fields<ClanDynamicModel>& f) {
  f("id", &ClanDynamicModel::id);
  f("name", &ClanDynamicModel::name);
  f("description", &ClanDynamicModel::description);
  f("leaderId", &ClanDynamicModel::leaderId);
  f("members", &ClanDynamicModel::members);
  f("visuals", &ClanDynamicModel::visuals);
  f("score", &ClanDynamicModel::score);
  f("maxMembers", &ClanDynamicModel::maxMembers);
  f("countryCode", &ClanDynamicModel::countryCode);
  // Read as a field of its own, not computed from members, so the two can differ.
  f("membersCount", &ClanDynamicModel::membersCount);
}

}  // namespace framework
