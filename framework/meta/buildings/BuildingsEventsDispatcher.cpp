/*
 * Turns differences between two looks at the building registry into bus events. Initialize records
 * a baseline without posting, then Tick adds up frame time and runs CheckForEvents, which compares
 * each building with _history and afterwards rewrites that history. Inject has to come before
 * Initialize, because without the registry no baseline is taken.
 */
#include "framework/meta/buildings/BuildingsEventsDispatcher.h"

#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/server/ErrorCodes.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {
namespace {

// The record's own text: no copy per check.
const std::string& IdOf(const Building& building) {
  // Static, so the returned reference stays valid after the call. Buildings without a record share
  // this one empty id.
  static const std::string none;
  return building.Data ? building.Data->id : none;
}

}  // namespace

void BuildingsEventsDispatcher::Inject(platform::di::Container& container) {
  _buildings = container.Resolve<IWarehouse<Building>>();
  // The bus is optional: without it nothing is posted, but the history is still kept and due
  // constructions are still finished.
  _bus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _buildingSystem = container.Resolve<BuildingSystem>();
}

void BuildingsEventsDispatcher::Initialize() {
  // A second call must not rebuild the baseline, or buildings added since the last check would be
  // taken as already known.
  if (_initialized) return;
  _initialized = true;
  _timeElapsed = 0.0f;
  _history.clear();
  UpdateHistory();
}

// The history is left as it was, so changes made while disabled are reported by the first check
// after this.
void BuildingsEventsDispatcher::Enable() {
  _timeElapsed = 0.0f;
  _enabled = true;
}

void BuildingsEventsDispatcher::Tick() {
  if (!_enabled || !_initialized) return;
  // The time is tested before the frame is added: with a cycle of 1 and frames of 0.4, three ticks
  // reach 1.2 and the fourth runs the check. The excess is dropped.
  if (_timeElapsed >= checkCycle) {
    _timeElapsed = 0.0f;
    CheckForEvents();
  } else {
    _timeElapsed += platform::Time::DeltaTime();
  }
}

void BuildingsEventsDispatcher::CheckForEvents() {
  if (!_buildings) return;
  _buildings->Visit([this](const std::shared_ptr<Building>& building) {
    CheckIsNew(building);
    CheckFinishedBuilding(building);
  });
  // Comes after all the visits because the checks need the previous state; recorded earlier, a new
  // building would already be known and never announced.
  UpdateHistory();
}

void BuildingsEventsDispatcher::UpdateHistory() {
  if (!_buildings) return;
  _buildings->Visit([this](const std::shared_ptr<Building>& building) {
    const std::string& id = IdOf(*building);
    auto entry = _history.find(id);
    if (entry == _history.end()) entry = _history.emplace(id, BuildingStateNode{}).first;
    entry->second.isBuilding = building->IsBuilding();
  });
}

void BuildingsEventsDispatcher::CheckIsNew(const std::shared_ptr<Building>& building) {
  if (_history.contains(IdOf(*building))) return;
  if (_bus) _bus->Notify(BuildingCreatedEvent(building));
}

void BuildingsEventsDispatcher::CheckFinishedBuilding(const std::shared_ptr<Building>& building) {
  auto entry = _history.find(IdOf(*building));
  if (entry == _history.end()) return;
  // Covers a construction that ended between two checks. The other branch ends one itself, with
  // FinishBuild last in the condition so that it runs only once the remaining time is 0 or less.
  if (entry->second.isBuilding && !building->IsBuilding()) {
    if (_bus) _bus->Notify(BuildingFinishedEvent(building));
  } else if (building->IsBuilding() && _buildingSystem &&
             _buildingSystem->CalculateBuildRemainingTime(building->Id(), building->Level() + 1) <= 0 &&
             _buildingSystem->FinishBuild(building->Id(), true) == ErrorCodes::BuildingsNone) {
    // The time asked is that of the level being built; a refused finish posts nothing.
    if (_bus) _bus->Notify(BuildingFinishedEvent(building));
  }
}

}  // namespace framework
