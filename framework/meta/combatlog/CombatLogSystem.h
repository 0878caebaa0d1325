#pragma once
// The player's combat log: a refresh through the server, and the registered entries
// through a context, an outcome and a side filter.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "framework/meta/combatlog/CallRefreshCombatLog.h"
#include "framework/meta/combatlog/CombatLogEntry.h"

namespace framework {

enum class EVictoryFilter : int32_t { None = 0, Victory = 1, Defeat = 2 };
enum class ETypeFilter : int32_t { None = 0, Attack = 1, Defense = 2 };

class ICombatLogSystem {
 public:
  virtual ~ICombatLogSystem() = default;
  // Calls back with whether the server answered; a missing callback is skipped.
  virtual void RefreshData(std::function<void(bool)> onServerReply) = 0;
  // The registered entries that pass the three filters, in registration order, filtered
  // while the selection is walked. An empty context passes every entry.
  virtual WarehouseSelection<ICombatLogEntry> FindEntries(const std::string& contextFilter,
                                                          EVictoryFilter victoryFilter,
                                                          ETypeFilter typeFilter) const = 0;
};

class CombatLogSystem : public ICombatLogSystem {
 public:
  using Interfaces = std::tuple<ICombatLogSystem>;
  using Dependencies = platform::di::Deps<IWarehouse<ICombatLogEntry>, CallRefreshCombatLog::Factory>;

  CombatLogSystem(std::shared_ptr<IWarehouse<ICombatLogEntry>> entries,
                  std::shared_ptr<CallRefreshCombatLog::Factory> calls)
      : _entries(std::move(entries)), _calls(std::move(calls)) {}

  void RefreshData(std::function<void(bool)> onServerReply) override;
  WarehouseSelection<ICombatLogEntry> FindEntries(const std::string& contextFilter, EVictoryFilter victoryFilter,
                                                  ETypeFilter typeFilter) const override;

 private:
  std::shared_ptr<IWarehouse<ICombatLogEntry>> _entries;
  std::shared_ptr<CallRefreshCombatLog::Factory> _calls;
};

}  // namespace framework
