/*
 * Ties the fields of a combat log record to their serialized keys and answers the entry's
 * questions about the record's three maps. Callers first list the ids a map holds, then ask for
 * one value by id. An id without a delta is an ordinary case and reads as 0, while an unknown clan
 * visual is logged.
 */
#include "framework/meta/combatlog/CombatLogEntry.h"

#include "platform/core/Log.h"
#include "platform/serial/Serial.h"

namespace framework {

// The texts are the keys in the serialized data, so a member can be renamed freely but its key
// cannot. A new member needs a line here too, or it is not mapped.
void CombatLogEntryDynamicModel::Describe(platform::serial::Fields<CombatLogEntryDynamicModel>& f) {
  using M = CombatLogEntryDynamicModel;
  f("id", &M::id);
  f("time", &M::time);
  f("opponentId", &M::opponentId);
  f("opponentNick", &M::opponentNick);
  f("opponentElo", &M::opponentElo);
  f("opponentLevel", &M::opponentLevel);
  f("opponentClanId", &M::opponentClanId);
  f("opponentClanName", &M::opponentClanName);
  f("opponentClanVisuals", &M::opponentClanVisuals);
  f("context", &M::context);
  f("isVictory", &M::isVictory);
  f("eloDelta", &M::eloDelta);
  f("resourceDeltas", &M::resourceDeltas);
  f("itemDeltas", &M::itemDeltas);
  f("isDefense", &M::isDefense);
  f("isRevenge", &M::isRevenge);
  f("isRevengeAvailable", &M::isRevengeAvailable);
}

namespace {

// Copies the keys in the map's own order, so the list stays valid after the entry switches to
// another record.
template <class V>
std::vector<std::string> Keys(const platform::OrderedMap<V>& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

// With deltas of gold -50, "gold" gives -50 and "wood" gives 0. A stored 0 looks the same as a
// missing id.
int32_t DeltaOf(const platform::OrderedMap<int32_t>& deltas, const std::string& id) {
  auto found = deltas.find(id);
  return found == deltas.end() ? 0 : found->second;
}

}  // namespace

std::vector<std::string> CombatLogEntry::OpponentClanVisualElements() const { return Keys(Data->opponentClanVisuals); }
std::vector<std::string> CombatLogEntry::ResourceIds() const { return Keys(Data->resourceDeltas); }
std::vector<std::string> CombatLogEntry::ItemIds() const { return Keys(Data->itemDeltas); }

std::string CombatLogEntry::GetOpponentClanVisual(const std::string& elementId) const {
  auto found = Data->opponentClanVisuals.find(elementId);
  if (found != Data->opponentClanVisuals.end()) return found->second;
  platform::Log::Warning("No visual element " + elementId + " found in combat log entry " + Data->id +
                         " for the opponents clan.");
  return {};
}

int32_t CombatLogEntry::GetResourceDelta(const std::string& resourceId) const {
  return DeltaOf(Data->resourceDeltas, resourceId);
}
int32_t CombatLogEntry::GetItemDelta(const std::string& itemId) const { return DeltaOf(Data->itemDeltas, itemId); }

}  // namespace framework
