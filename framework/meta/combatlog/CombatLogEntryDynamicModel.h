#pragma once
// One past fight of the player as the server records it.
#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Fwd.h"

namespace framework {

struct CombatLogEntryDynamicModel {
  virtual ~CombatLogEntryDynamicModel() = default;
  std::string id;
  int64_t time = 0;  // Unix seconds of the fight
  std::string opponentId;
  std::string opponentNick;
  int32_t opponentElo = 0;
  int32_t opponentLevel = 0;
  std::string opponentClanId;
  std::string opponentClanName;
  platform::OrderedMap<std::string> opponentClanVisuals;  // visual element id to value
  std::string context;                                    // where the fight took place
  bool isVictory = false;
  int32_t eloDelta = 0;
  platform::OrderedMap<int32_t> resourceDeltas;  // resource id to change
  platform::OrderedMap<int32_t> itemDeltas;      // item id to change
  bool isDefense = false;                        // the player was attacked
  bool isRevenge = false;
  bool isRevengeAvailable = false;
  static void Describe(platform::serial::Fields<CombatLogEntryDynamicModel>& f);
};

}  // namespace framework
