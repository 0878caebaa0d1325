/*
 * Fills in the refresh request, sends it, and filters the registered entries. RefreshData reports
 * only success or failure; the entries themselves are read through FindEntries.
 */
#include "framework/meta/combatlog/CombatLogSystem.h"

#include "framework/server/ServerTimeController.h"

namespace framework {

void CallRefreshCombatLog::OnInject() {
  // The base injection runs before the parameters are set; a missing player or clock then gives an
  // empty id or time 0.
  ModelCall::OnInject();
  UserId(player ? player->id_user : std::string());
  Time(_serverTime ? _serverTime->GetServerTimestamp() : 0);
}

void CombatLogSystem::RefreshData(std::function<void(bool)> onServerReply) {
  auto call = std::static_pointer_cast<CallRefreshCombatLog>(_calls->CreateCall());
  call->Call(
      [onServerReply](CallBase&) {
        if (onServerReply) onServerReply(true);
      },
      [onServerReply](CallBase&) {
        if (onServerReply) onServerReply(false);
      });
}

WarehouseSelection<ICombatLogEntry> CombatLogSystem::FindEntries(const std::string& contextFilter,
                                                                 EVictoryFilter victoryFilter,
                                                                 ETypeFilter typeFilter) const {
  // Captures by value because the filter runs after this method has returned, when a reference to
  // contextFilter could dangle.
  return _entries->Find([contextFilter, victoryFilter, typeFilter](const ICombatLogEntry& entry) {
    if (!contextFilter.empty() && entry.Context() != contextFilter) return false;
    if (victoryFilter == EVictoryFilter::Victory && !entry.IsVictory()) return false;
    if (victoryFilter == EVictoryFilter::Defeat && entry.IsVictory()) return false;
    if (typeFilter == ETypeFilter::Attack && entry.IsDefense()) return false;
    // Filters combine: with Victory and Defense, a won attack passes the outcome checks but is
    // dropped here.
    if (typeFilter == ETypeFilter::Defense && !entry.IsDefense()) return false;
    return true;
  });
}

}  // namespace framework
