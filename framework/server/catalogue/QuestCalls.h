#pragma once
// The quests' calls: refresh the quests, claim a completed quest's reward. Each takes
// the session of the moment it is created.
#include <string>
#include <string_view>
#include <vector>

#include "framework/records/ChestRecords.h"
#include "framework/server/engine/CatalogueCall.h"

namespace framework {

// The gacha prizes of a claimed quest; empty when the reply has none.
struct QuestClaimCallData {
  std::vector<GachaPrizesModel> gacha;
  static void Describe(platform::serial::Fields<QuestClaimCallData>& f) { f("gacha", &QuestClaimCallData::gacha); }
};

class CallQuestsRefresh : public CatalogueCall<CallQuestsRefresh, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/Quests/Refresh";
  static void Describe(platform::serial::Fields<CallQuestsRefresh>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
  }
};

class CallQuestsClaim : public CatalogueCall<CallQuestsClaim, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/Quests/Claim";
  QuestClaimCallData questGachaReward;
  static void Describe(platform::serial::Fields<CallQuestsClaim>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
    f("questGachaReward", &CallQuestsClaim::questGachaReward);
  }
  void QuestGroup(std::string value) { AddParameter("quest_group", std::move(value)); }
  void QuestId(std::string value) { AddParameter("quest_id", std::move(value)); }
  void variant(std::string value) { AddParameter("variant", std::move(value)); }
};

}  // namespace framework
