/*
 * Defines the requests of the clan system as one class per server command. The caller fills in
 * parameters through the named methods, and Describe() states which models the reply may update.
 * Calls that create, join or leave a clan cover the player as well as the dynamic data; the others
 * cover only the dynamic data. The two searches also read a list of clan ids from the reply.
 */
#pragma once
// The eight calls of the clan system. Each goes with the session of the moment it is
// sent; replies fill the dynamic data (where the clans are) and, where the player's own
// clan fields change, the profile.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/meta/calls/ModelCall.h"
#include "platform/core/OrderedMap.h"

namespace framework {

using ClanVisuals = platform::OrderedMap<std::string>;

// A text map parameter, as the server layer writes dictionaries.
inline std::map<std::string, std::string> VisualsParameter(const ClanVisuals& visuals) {
  // Copies the ordered map into a std::map, so the entries are sorted by key and their original
  // order is not kept.
  return {visuals.begin(), visuals.end()};
}

class CallCreateClan : public ModelCall<CallCreateClan> {
 public:
  static constexpr std::string_view COMMAND = "Clan/CreateClan";
  static void Describe(platform::serial::Fields<CallCreateClan>& f) {
    DescribeModels(f, Models::DynamicData | Models::Player);
  }
  void ClanId(std::string value) { AddParameter("clanId", std::move(value)); }
  void ClanName(std::string value) { AddParameter("name", std::move(value)); }
  void ClanDescription(std::string value) { AddParameter("description", std::move(value)); }
  // The type needs its namespace here, because inside this class the plain name means this method.
  void ClanVisuals(const framework::ClanVisuals& value) { AddParameter("visuals", VisualsParameter(value)); }
};

// The reply's clan ids, absent when the reply has none.
template <class Self>
class ClanListCall : public ModelCall<Self> {
 public:
  std::optional<std::vector<std::string>> clanIds;

 protected:
  // Shared by the searches, whose Describe() only forwards to it. The base is named in full
  // because it depends on the template parameter, and the field is taken from Self so that it fits
  // the derived call's description.
  static void DescribeList(platform::serial::Fields<Self>& f) {
    ModelCall<Self>::DescribeModels(f, Models::DynamicData);
    f("clanIds", &Self::clanIds);
  }
};

class CallFindClan : public ClanListCall<CallFindClan> {
 public:
  static constexpr std::string_view COMMAND = "Clan/FindClan";
  static void Describe(platform::serial::Fields<CallFindClan>& f) { DescribeList(f); }
  void FuzzyName(std::string value) { AddParameter("fuzzyName", std::move(value)); }
};

// Takes no parameters: the request has only its command and what the base call adds.
class CallFindClanSuggestions : public ClanListCall<CallFindClanSuggestions> {
 public:
  static constexpr std::string_view COMMAND = "Clan/FindSuggestions";
  static void Describe(platform::serial::Fields<CallFindClanSuggestions>& f) { DescribeList(f); }
};

class CallGetClanInfo : public ModelCall<CallGetClanInfo> {
 public:
  static constexpr std::string_view COMMAND = "Clan/GetClanInfo";
  static void Describe(platform::serial::Fields<CallGetClanInfo>& f) { DescribeModels(f, Models::DynamicData); }
  void ClanId(std::string value) { AddParameter("clanId", std::move(value)); }
};

class CallJoinClan : public ModelCall<CallJoinClan> {
 public:
  static constexpr std::string_view COMMAND = "Clan/JoinClan";
  static void Describe(platform::serial::Fields<CallJoinClan>& f) {
    DescribeModels(f, Models::DynamicData | Models::Player);
  }
  void ClanId(std::string value) { AddParameter("clanId", std::move(value)); }
};

class CallKickPlayerFromClan : public ModelCall<CallKickPlayerFromClan> {
 public:
  static constexpr std::string_view COMMAND = "Clan/KickPlayer";
  // Unlike joining or leaving, this changes another member's clan and not the player's own, so the
  // profile is not among the models.
  static void Describe(platform::serial::Fields<CallKickPlayerFromClan>& f) {
    DescribeModels(f, Models::DynamicData);
  }
  void ClanId(std::string value) { AddParameter("clanId", std::move(value)); }
  void MemberId(std::string value) { AddParameter("memberId", std::move(value)); }
};

class CallLeaveClan : public ModelCall<CallLeaveClan> {
 public:
  static constexpr std::string_view COMMAND = "Clan/LeaveClan";
  static void Describe(platform::serial::Fields<CallLeaveClan>& f) {
    DescribeModels(f, Models::DynamicData | Models::Player);
  }
  void ClanId(std::string value) { AddParameter("clanId", std::move(value)); }
};

// Carries the description as well as the visuals, although the command names only the visuals. No
// clan id is sent. A parameter whose method is not called is not added.
class CallUpdateClanDetails : public ModelCall<CallUpdateClanDetails> {
 public:
  static constexpr std::string_view COMMAND = "Clan/UpdateClanVisuals";
  static void Describe(platform::serial::Fields<CallUpdateClanDetails>& f) {
    DescribeModels(f, Models::DynamicData);
  }
  void Description(std::string value) { AddParameter("description", std::move(value)); }
  void Visuals(const ClanVisuals& value) { AddParameter("visuals", VisualsParameter(value)); }
};

}  // namespace framework
