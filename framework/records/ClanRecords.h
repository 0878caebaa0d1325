#pragma once
// A clan as the server sends it. Its members (polymorphic, made by the clan member
// factory) come with the clan system.
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct ClanDynamicModel {
  virtual ~ClanDynamicModel() = default;
  std::string id;
  std::string name;
  std::string description;
  std::string leaderId;  // the leader's user id
  platform::OrderedMap<std::string> visuals;  // visual element id to value
  int32_t score = 0;
  int32_t maxMembers = 0;
  std::string countryCode;
  int32_t membersCount = 0;
  static void Describe(platform::serial::Fields<ClanDynamicModel>& f);
};

}  // namespace framework
