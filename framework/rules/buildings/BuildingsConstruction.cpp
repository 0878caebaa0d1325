// Create and build, completion, premium prices, cancel and destroy.
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "framework/rules/buildings/BuildingsController.h"
#include "framework/rules/buildings/ControllerDetail.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings {

using detail::HasBuildEntries;
using detail::LastLevel;
using detail::NONE;
using detail::View;

namespace {

// Held as int64_t so that comparisons and differences against the limit are worked out in 64 bits
// and cannot wrap.
constexpr int64_t INT32_MAXIMUM = std::numeric_limits<int32_t>::max();

// True when either cost slot of the level is below 0. Callers ask it just for spending calls:
// paying -100 would add to the warehouse, while a free start moves nothing and may use such an
// entry.
bool NegativeCost(const BuildingStaticModel& b, int64_t level) {
  return EntryAt(b.build_cost_1, level) < 0 || EntryAt(b.build_cost_2, level) < 0;
}

}  // namespace

// ---- Shared steps ----

bool BuildingsController::HasEnoughResources(const std::string& resource, int32_t amount) const {
  // The resource "none" passes for whatever amount is given, so an unused cost slot does not block
  // a payment.
  return resource == NONE || Bank().Get(resource) >= amount;
}

// Checks both cost slots of a level before anything is taken. Slots that name different resources
// are tested one by one. Slots that share one are tested as a sum, because two separate tests
// would both pass with 105 wood against costs of 100 and 10.
bool BuildingsController::CanPay(const BuildingStaticModel& b, int64_t level) const {
  const std::string& r1 = EntryAt(b.build_resource_1, level, NONE);
  const std::string& r2 = EntryAt(b.build_resource_2, level, NONE);
  const int32_t c1 = EntryAt(b.build_cost_1, level);
  const int32_t c2 = EntryAt(b.build_cost_2, level);
  if (r1 != r2) return HasEnoughResources(r1, c1) && HasEnoughResources(r2, c2);
  // Both costs in one resource: the warehouse must hold their sum, not each alone.
  const int64_t need = static_cast<int64_t>(c1) + c2;
  // Two costs of 2000000000 make 4000000000, which no 32-bit amount can cover, so the level counts
  // as unpayable instead of wrapping to a negative need.
  return need <= INT32_MAXIMUM && HasEnoughResources(r1, static_cast<int32_t>(need));
}

// Price of a whole level in premium: its duration, first cost and second cost are converted one by
// one and added. The test world prices 60 seconds at 6, 100 wood at 1 and 10 gold at 0, which
// makes 7. Callers ask HasBuildEntries first.
int32_t BuildingsController::PremiumPrice(const BuildingStaticModel& b, int64_t level) const {
  const Warehouse& bank = Bank();
  // The first term is widened so that the additions run in 64 bits; ClampToInt32 narrows the total
  // once at the end.
  const int64_t price =
      static_cast<int64_t>(bank.CalculateConversionToPremium("time", EntryAt(b.build_duration, level))) +
      bank.CalculateConversionToPremium(EntryAt(b.build_resource_1, level, NONE), EntryAt(b.build_cost_1, level)) +
      bank.CalculateConversionToPremium(EntryAt(b.build_resource_2, level, NONE), EntryAt(b.build_cost_2, level));
  return ClampToInt32(price);
}

// The one-level step shared by FinishBuildInternal and FinishBuildInstantlyInternal. It checks and
// records nothing: the caller must have made sure that a construction runs and that the next level
// has its entries. A first construction goes from level -1 to 0 and earns entry 0 of the rewards.
int32_t BuildingsController::Complete(BuildingDynamicModel& data, const BuildingStaticModel& b) {
  // Read before the level is raised, so the index is the level being reached.
  const int32_t xp = EntryAt(b.experience_reward, static_cast<int64_t>(data.level) + 1);
  data.bIsBuilding = 0;
  data.lastProductionTime = time;  // nothing is produced for the construction time
  data.level += 1;
  data.constructionPaid.reset();
  if (RequiresWorker(data.templateId)) FreeWorker(b.worker_required);
  return xp;
}

// Looks up the instance and then its template. On a refusal the error is already recorded and the
// Subject is empty, so callers just return; on success both pointers are set.
BuildingsController::Subject BuildingsController::Find(const std::string& id) {
  Subject found{GetData(id), nullptr};
  if (!found.data) return Refuse(GenerateMissingDataError(id, time), Subject{});
  found.building = GetTemplate(found.data->templateId);
  if (!found.building) return Refuse(GenerateMissingTemplateError(View(found.data->templateId), time), Subject{});
  return found;
}

// Gate shared by the timed and the instant creation. The order of the checks decides which error a
// caller sees when several things are wrong, and the tests pin that order.
BuildingsController::TemplatePointer BuildingsController::CheckNewInstance(const std::string& id,
                                                                          const std::string& templateId) {
  if (!IsValidId(id)) return Refuse(GenerateInvalidIdError(id), TemplatePointer());
  if (!IsIdAvailable(id)) return Refuse(GenerateIdUsedError(id), TemplatePointer());
  TemplatePointer building = GetTemplate(templateId);
  if (!building) return Refuse(GenerateMissingTemplateError(templateId, time), TemplatePointer());
  // The main building skips these gates, since it cannot wait for itself to exist. For other
  // instances its presence is checked first, because the quantity and level limits depend on its
  // level.
  if (id != main_building_id) {
    if (!GetData(main_building_id))
      return Refuse(GenerateMissingMainBuildingError(id, templateId, time), TemplatePointer());
    if (!CanBeBuiltByQuantity(templateId))
      return Refuse(GenerateMaxQuantityReachedError(id, templateId, time), TemplatePointer());
    if (!CanBeBuiltByLevel(templateId, 0))
      return Refuse(GenerateInvalidMainBuildingLevelError(id, templateId, time), TemplatePointer());
  }
  return building;
}

// Gate shared by the timed and the instant upgrade. The state is checked before the template, so a
// running construction gets the state error even when its template id is unknown. The level is not
// held against the template's range here; both callers do that afterwards.
BuildingsController::Subject BuildingsController::CheckUpgrade(const std::string& id, int32_t level) {
  Subject found{GetData(id), nullptr};
  if (!found.data) return Refuse(GenerateMissingDataError(id, time), Subject{});
  const std::string& templateId = found.data->templateId;
  if (found.data->bIsBuilding == 1) return Refuse(GenerateInvalidStateError(id, View(templateId)), Subject{});
  found.building = GetTemplate(templateId);
  if (!found.building) return Refuse(GenerateMissingTemplateError(View(templateId), time), Subject{});
  if (id != main_building_id) {
    if (!GetData(main_building_id))
      return Refuse(GenerateMissingMainBuildingError(id, View(templateId), time), Subject{});
    if (!CanBeBuiltByLevel(templateId, level))
      return Refuse(GenerateInvalidMainBuildingLevelError(id, View(templateId), time), Subject{});
  }
  return found;
}

// Stores a new instance at level -1, meaning that nothing is built yet, and counts it at once, so
// a construction still running already uses up a place in the quantity limit. emplace would leave
// an existing entry alone, hence CheckNewInstance has to accept the id first.
BuildingsController::DataPointer BuildingsController::Register(const std::string& id, const std::string& templateId) {
  auto data = std::make_shared<BuildingDynamicModel>();
  data->id = id;
  data->templateId = templateId;
  data->level = -1;
  buildings_data.emplace(id, data);
  ++buildings_type_quantities[templateId];
  return data;
}

// Takes back Register after a refused build. It returns no worker and no payment, because the
// refused build has already settled those itself.
void BuildingsController::Unregister(const std::string& id, const std::string& templateId) {
  buildings_data.erase(id);
  --buildings_type_quantities[templateId];
}

// ---- Create and build ----

bool BuildingsController::Create(const std::string& id, const std::string& templateId, bool spendResources) {
  return CreateInternal(id, templateId, spendResources, true);
}

// Checks everything up front, registers the instance, then lets BuildInternal pay and start level
// 0. Costs are tested before the worker here, while BuildInternal tests the worker first, so when
// both are short the error depends on the entry point.
bool BuildingsController::CreateInternal(const std::string& id, const std::string& templateId, bool spendResources,
                                         bool recordOperation) {
  const TemplatePointer building = CheckNewInstance(id, templateId);
  if (!building) return false;
  const BuildingStaticModel& b = *building;
  // HasBuildEntries comes first because the direct indexing of entry 0 from here on relies on it.
  if (!HasBuildEntries(b, 0) || b.build_duration[0] < 0 || (spendResources && NegativeCost(b, 0)))
    return Refuse(GenerateInvalidDefinitionError(id, templateId, time), false);
  if (spendResources && !CanPay(b, 0)) return Refuse(GenerateNoResourcesError(id, templateId, time), false);
  if (RequiresWorker(templateId) && !IsWorkerAvailable(b.worker_required))
    return Refuse(GenerateWorkerNotAvailableError(id, templateId, time), false);

  // BuildInternal finds the instance by id, so it must be stored before that call. The pointer is
  // kept because its level tells afterwards whether the construction completed.
  const DataPointer data = Register(id, templateId);

  if (!BuildInternal(id, 0, spendResources, false)) {
    // Build passes on the state that passed the checks above; should an override refuse
    // it, the creation is undone and its error record stays.
    Unregister(id, templateId);
    return false;
  }
  if (recordOperation) {
    // The inner build ran with recording off, so one call leaves one success record. The costs are
    // listed even when nothing was spent.
    RecordPointer record = NewSuccess(id, templateId);
    record->resources = {b.build_resource_1[0], b.build_resource_2[0]};
    record->amounts = {b.build_cost_1[0], b.build_cost_2[0]};
    if (data->level >= 0) record->xp = b.experience_reward[0];  // completed inside the call
    Keep(std::move(record));
  }
  return true;
}

bool BuildingsController::CreateInstantly(const std::string& id, const std::string& templateId, bool spendResources) {
  return CreateInstantlyInternal(id, templateId, spendResources, true);
}

// Creates an instance and completes level 0 in one call for premium. No worker is asked for, since
// BuildInstantlyInternal lends one.
bool BuildingsController::CreateInstantlyInternal(const std::string& id, const std::string& templateId,
                                                  bool spendResources, bool recordOperation) {
  const TemplatePointer building = CheckNewInstance(id, templateId);
  if (!building) return false;
  const BuildingStaticModel& b = *building;
  if (!HasBuildEntries(b, 0) || b.build_duration[0] < 0)
    return Refuse(GenerateInvalidDefinitionError(id, templateId, time), false);
  // Used for the early check and for the record. The payment itself happens in
  // BuildInstantlyInternal, which works out the same level-0 price from the registered instance.
  const int32_t price = CalculateCreatePremiumCostInternal(templateId, false);
  // Conversion values in the data can push the sum below 0; a spending call is refused then, a
  // free one goes on.
  if (price < 0 && spendResources) return Refuse(GenerateInvalidDefinitionError(id, templateId, time), false);
  const std::string premium = Bank().GetPremiumId();
  if (spendResources && !HasEnoughResources(premium, price))
    return Refuse(GenerateNoResourcesError(id, templateId, time), false);

  const DataPointer data = Register(id, templateId);

  if (!BuildInstantlyInternal(id, 0, spendResources, false)) {
    Unregister(id, templateId);
    return false;
  }
  if (recordOperation) {
    RecordPointer record = NewSuccess(id, templateId);
    record->resources = {premium};
    record->amounts = {price};
    // A new instance goes from -1 to 0, so its reward is entry 0.
    record->xp = b.experience_reward[0];
    Keep(std::move(record));
  }
  return true;
}

bool BuildingsController::Build(const std::string& id, int32_t level, bool spendResources) {
  return BuildInternal(id, level, spendResources, true);
}

// Starts a timed construction: check, take the worker, pay, mark the instance, and for a duration
// of 0 complete it as well. The given level picks the costs and the duration, whereas completion
// moves the instance to the level after its own, so the two agree when level is d.level + 1.
bool BuildingsController::BuildInternal(const std::string& id, int32_t level, bool spendResources,
                                        bool recordOperation) {
  const Subject found = CheckUpgrade(id, level);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const BuildingStaticModel& b = *found.building;
  // Tested ahead of the range check, so a negative entry beyond the last level is reported as a
  // definition error and not as the maximum level.
  if (EntryAt(b.build_duration, level) < 0)
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  if (level < 0 || level > LastLevel(b)) return Refuse(GenerateMaxLevelReachedError(id, View(d.templateId), time), false);
  // A duration of 0 completes inside this call, which reads the entries of the level
  // after the instance's own.
  if (!HasBuildEntries(b, level) || (b.build_duration[level] == 0 && !HasBuildEntries(b, d.level + 1LL)) ||
      (spendResources && NegativeCost(b, level)))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  if (RequiresWorker(d.templateId) && !IsWorkerAvailable(b.worker_required))
    return Refuse(GenerateWorkerNotAvailableError(id, View(d.templateId), time), false);
  if (spendResources && !CanPay(b, level)) return Refuse(GenerateNoResourcesError(id, View(d.templateId), time), false);

  const bool atOnce = b.build_duration[level] == 0;
  // A construction that completes inside this call is undone whole should its completion
  // be refused (a level other than the next one, whose own entry is not due yet).
  std::optional<BuildingDynamicModel> before;
  if (atOnce) before = d;

  // Asked once, so that taking the worker and giving it back follow the same answer.
  const bool takesWorker = RequiresWorker(d.templateId);
  if (takesWorker) UseWorker(b.worker_required);
  // Amounts start at 0 and are filled in after each successful Spend, so giveBack returns exactly
  // what was taken. If 100 wood is spent and the gold is then refused, the array holds wood 100
  // and gold 0, and the wood goes back.
  std::array<BuildingDynamicModel::Payment, 2> paid{{{b.build_resource_1[level], 0}, {b.build_resource_2[level], 0}}};
  const auto giveBack = [&] {
    for (const BuildingDynamicModel::Payment& payment : paid)
      if (payment.amount > 0) Bank().Store(payment.resource, payment.amount);
    if (takesWorker) FreeWorker(b.worker_required);
  };
  if (spendResources) {
    const int32_t costs[2] = {b.build_cost_1[level], b.build_cost_2[level]};
    for (int slot = 0; slot < 2; ++slot) {
      // A "none" slot keeps its amount of 0, so a later cancel has nothing to return for it.
      if (paid[slot].resource == NONE) continue;
      if (!Bank().Spend(paid[slot].resource, costs[slot])) {
        // The checks found the costs covered; a warehouse that still refuses leaves
        // nothing taken.
        giveBack();
        return Refuse(GenerateNoResourcesError(id, View(d.templateId), time), false);
      }
      paid[slot].amount = costs[slot];
    }
  }
  // Stored even when both amounts are 0: a cancel then knows that the start was free and does not
  // fall back to the level's costs.
  d.constructionPaid = paid;
  d.bIsBuilding = 1;
  d.lastProductionTime = d.startBuildTime = time;
  UpdateBoostStateInternal(id, false);  // under construction: any boost ends

  int32_t xp = 0;
  if (atOnce) {
    // Completion compares the clock with the duration of the next level. At level 0 with durations
    // 60, 60, 0, building level 2 gets here at once, but level 1 needs 60 seconds, so the finish
    // is refused.
    if (!FinishBuildInternal(id, false)) {
      // The refused completion has not freed the worker, so giveBack frees it once. It works from
      // the local payment, not from d, which is restored afterwards.
      giveBack();
      d = std::move(*before);
      return false;  // the completion's error record stays
    }
    // The level has already been raised, so its own entry is the one just earned.
    xp = EntryAt(b.experience_reward, d.level);
  }
  if (recordOperation) {
    RecordPointer record = NewSuccess(id, View(d.templateId));
    if (spendResources) {
      record->resources = {b.build_resource_1[level], b.build_resource_2[level]};
      record->amounts = {b.build_cost_1[level], b.build_cost_2[level]};
    }
    record->xp = xp;
    Keep(std::move(record));
  }
  return true;
}

bool BuildingsController::BuildInstantly(const std::string& id, int32_t level, bool spendResources) {
  return BuildInstantlyInternal(id, level, spendResources, true);
}

// Pays premium, runs a free timed build through BuildInternal for its checks and marks, then
// completes it without waiting. If that inner build is refused, the premium and the worker count
// are put back.
bool BuildingsController::BuildInstantlyInternal(const std::string& id, int32_t level, bool spendResources,
                                                 bool recordOperation) {
  const Subject found = CheckUpgrade(id, level);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const BuildingStaticModel& b = *found.building;
  if (level < 0 || level > LastLevel(b)) return Refuse(GenerateMaxLevelReachedError(id, View(d.templateId), time), false);
  // The level is in range by now, so the clamping inside the price call does not change it. An
  // incomplete entry answers -1, and the check below refuses it.
  const int32_t price = CalculateBuildPremiumCostInternal(id, level, false);
  // The instance reaches the level after its own, whatever level is given.
  if (!HasBuildEntries(b, level) || !HasBuildEntries(b, d.level + 1LL) || b.build_duration[level] < 0 ||
      (spendResources && price < 0))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  const std::string premium = Bank().GetPremiumId();
  if (spendResources) {
    // Nothing else has changed yet, so a refusal here has nothing to undo.
    if (!HasEnoughResources(premium, price) || !Bank().Spend(premium, price))
      return Refuse(GenerateNoResourcesError(id, View(d.templateId), time), false);
  }

  // The timed build below takes a worker; lend it one so an instant construction never
  // needs a free worker and ends holding none.
  const bool lendsWorker = RequiresWorker(d.templateId);
  // Kept as a number so that a refused build can set the count back directly, without knowing how
  // far the inner build came.
  const int32_t workersBefore = lendsWorker ? Bank().Get(b.worker_required) : 0;
  if (lendsWorker) FreeWorker(b.worker_required);
  if (!BuildInternal(id, level, false, false)) {
    if (lendsWorker) Bank().Set(b.worker_required, workersBefore);
    if (spendResources) Bank().Store(premium, price);
    return false;
  }
  // The timed build is pending and has used up the lent worker: with 0 builders the count goes 0,
  // 1, 0, so none is freed here. FinishBuildInternal would refuse on the clock, hence the
  // completion by hand.
  if (b.build_duration[level] > 0) {
    d.bIsBuilding = 0;
    d.level += 1;
    d.constructionPaid.reset();
  } else if (lendsWorker) {
    UseWorker(b.worker_required);  // the timed build completed and gave the lent worker back
  }
  // Run again because the instance is no longer under construction.
  UpdateBoostStateInternal(id, false);

  if (recordOperation) {
    RecordPointer record = NewSuccess(id, View(d.templateId));
    record->resources = {premium};
    // A free call lists 0 here, unlike CreateInstantlyInternal, which lists the price either way.
    record->amounts = {spendResources ? price : 0};
    record->xp = EntryAt(b.experience_reward, d.level);
    Keep(std::move(record));
  }
  return true;
}

// ---- Completion and prices ----

bool BuildingsController::CheckBuildCompletion(const std::string& id) { return CheckBuildCompletionInternal(id, true); }

// Answers whether the time of the next level is over, without completing anything. False has two
// meanings: with a success record the time still runs, with an error record the question was
// refused. The building flag is not looked at.
bool BuildingsController::CheckBuildCompletionInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  const BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const int64_t next = d.level + 1LL;
  // A level below -1 would give a negative index, so both ends are checked.
  if (next < 0 || next >= static_cast<int64_t>(building->build_duration.size()))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  // Strictly past the end: at the end second itself this still answers false.
  if (time > d.startBuildTime + building->build_duration[next]) return true;  // no record at all
  if (recordOperation) Keep(NewSuccess(id, View(d.templateId)));
  return false;
}

int32_t BuildingsController::CalculateBuildRemainingTime(const std::string& id, int32_t level) {
  return CalculateBuildRemainingTimeInternal(id, level, true);
}

// Counts the seconds left from the start time and the duration of the given level, which need not
// be the one under construction. Started at 0 with 60 seconds, it answers 30 at clock 30 and 0
// from clock 60 on. A refusal answers -1.
int32_t BuildingsController::CalculateBuildRemainingTimeInternal(const std::string& id, int32_t level,
                                                                 bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return -1;
  const BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  // The clamp goes by the number of costs; the durations may be the shorter list, so the index is
  // checked against them as well.
  const int64_t i = ClampIndex(building->build_cost_1, level);
  if (i >= static_cast<int64_t>(building->build_duration.size()))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), -1);
  const int64_t remaining = d.startBuildTime + building->build_duration[i] - time;
  if (remaining < 0) return 0;  // over: no record
  if (recordOperation) Keep(NewSuccess(id, View(d.templateId)));
  return ClampToInt32(remaining);
}

int32_t BuildingsController::CalculateCreatePremiumCost(const std::string& templateId) {
  return CalculateCreatePremiumCostInternal(templateId, true);
}

// Prices level 0 of a template before an instance exists, so its record carries no instance id.
int32_t BuildingsController::CalculateCreatePremiumCostInternal(const std::string& templateId, bool recordOperation) {
  const TemplatePointer building = GetTemplate(templateId);
  if (!building) return Refuse(GenerateMissingTemplateError(templateId, time), -1);
  if (!HasBuildEntries(*building, 0))
    return Refuse(GenerateInvalidDefinitionError(std::nullopt, templateId, time), -1);
  const int32_t price = PremiumPrice(*building, 0);
  if (recordOperation) Keep(NewSuccess(std::nullopt, templateId));
  return price;
}

int32_t BuildingsController::CalculateBuildPremiumCost(const std::string& id, int32_t level) {
  return CalculateBuildPremiumCostInternal(id, level, true);
}

// Clamps the level in place of refusing it: with three levels, 9 is priced as level 2 and -4 as
// level 0. BuildInstantlyInternal needs a strict range and checks it before calling.
int32_t BuildingsController::CalculateBuildPremiumCostInternal(const std::string& id, int32_t level,
                                                               bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return -1;
  const BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const int64_t i = ClampIndex(building->build_cost_1, level);
  if (!HasBuildEntries(*building, i)) return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), -1);
  const int32_t price = PremiumPrice(*building, i);
  if (recordOperation) Keep(NewSuccess(id, View(d.templateId)));
  return price;
}

int32_t BuildingsController::CalculateFinishPremiumCost(const std::string& id, int32_t level) {
  return CalculateFinishPremiumCostInternal(id, level, true);
}

// Converts the remaining seconds to premium. The time query runs with recording off, so one
// question leaves one success record. An overdue construction has 0 seconds left to convert.
int32_t BuildingsController::CalculateFinishPremiumCostInternal(const std::string& id, int32_t level,
                                                                bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return -1;
  const BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const int64_t i = ClampIndex(building->build_duration, level);
  const int32_t seconds = CalculateBuildRemainingTimeInternal(id, static_cast<int32_t>(i), false);
  if (seconds < 0) return -1;  // its error record stays
  if (recordOperation) Keep(NewSuccess(id, View(d.templateId)));
  return Bank().CalculateConversionToPremium("time", seconds);
}

bool BuildingsController::FinishBuild(const std::string& id) { return FinishBuildInternal(id, true); }

// Completes a construction whose time is up. With a start at 0 and 60 seconds, clock 59 is refused
// and 60 passes, though CheckBuildCompletion still answers false at 60.
bool BuildingsController::FinishBuildInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  // Without this, a second call on an idle instance could raise its level again.
  if (d.bIsBuilding == 0) return Refuse(GenerateInvalidStateError(id, View(d.templateId)), false);
  const int64_t next = d.level + 1LL;
  if (!HasBuildEntries(*building, next)) return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  // Reaching the end second is enough.
  if (time < d.startBuildTime + building->build_duration[next])
    return Refuse(GenerateInvalidOperationError(id, View(d.templateId), time), false);
  const int32_t xp = Complete(d, *building);
  if (recordOperation) {
    RecordPointer record = NewSuccess(id, View(d.templateId));
    record->xp = xp;
    Keep(std::move(record));
  }
  return true;
}

bool BuildingsController::FinishBuildInstantly(const std::string& id, bool spendResources) {
  return FinishBuildInstantlyInternal(id, spendResources, true);
}

// Completes a running construction for the price of the seconds left. The clock is no condition
// here, it sets the price: 60 seconds started at 0 leave 20 to pay for at clock 40.
bool BuildingsController::FinishBuildInstantlyInternal(const std::string& id, bool spendResources,
                                                       bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  if (d.bIsBuilding == 0) return Refuse(GenerateInvalidStateError(id, View(d.templateId)), false);
  const int64_t next = d.level + 1LL;
  if (!HasBuildEntries(*building, next) || building->build_duration[next] < 0)
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  // An overdue construction has a negative remainder and costs 0.
  const int64_t remaining = d.startBuildTime + building->build_duration[next] - time;
  const int32_t price = Bank().CalculateConversionToPremium("time", ClampToInt32(remaining));
  const std::string premium = Bank().GetPremiumId();
  if (spendResources) {
    if (price < 0) return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
    if (Bank().GetPremium() < price || !Bank().Spend(premium, price))
      return Refuse(GenerateNoResourcesError(id, View(d.templateId), time), false);
  }
  // Reached after the payment, so a refused payment leaves the construction running.
  const int32_t xp = Complete(d, *building);
  if (recordOperation) {
    RecordPointer record = NewSuccess(id, View(d.templateId));
    record->resources = {premium};
    // Lists the price even when nothing was spent.
    record->amounts = {price};
    record->xp = xp;
    Keep(std::move(record));
  }
  return true;
}

// ---- Cancel and destroy ----

bool BuildingsController::CancelBuild(const std::string& id) { return CancelBuildInternal(id, true); }

// Stops a running construction, returns its payment and its worker, and keeps the level the
// instance already had. The refusals come before the first change.
bool BuildingsController::CancelBuildInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  if (d.bIsBuilding == 0) return Refuse(GenerateInvalidStateError(id, View(d.templateId)), false);
  const BuildingStaticModel& b = *building;
  const int64_t next = d.level + 1LL;

  // Give back what the start paid; a construction read from data paid the level's costs.
  std::array<BuildingDynamicModel::Payment, 2> paid;
  if (d.constructionPaid) {
    paid = *d.constructionPaid;
  } else {
    // The template's entries matter for the refund in this branch alone; a stored payment can be
    // returned without them.
    if (!HasBuildEntries(b, next)) return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
    paid = {{{b.build_resource_1[next], b.build_cost_1[next]}, {b.build_resource_2[next], b.build_cost_2[next]}}};
  }
  // Cleared before DestroyInternal can run below: that method frees the worker of an instance
  // still marked as building, so the worker would otherwise be given back twice.
  d.bIsBuilding = 0;
  d.constructionPaid.reset();
  for (BuildingDynamicModel::Payment& payment : paid) {
    // "none" is never paid; what the warehouse cannot hold below the 32-bit limit is lost.
    int32_t given = 0;
    if (payment.resource != NONE && payment.amount > 0) {
      // Returns no more than the room left below the limit: a refund of 200 with room for 50
      // stores 50. A negative amount in the warehouse counts as 0, so the room cannot exceed the
      // limit itself.
      given = static_cast<int32_t>(std::min<int64_t>(payment.amount, INT32_MAXIMUM - std::max(0, Bank().Get(payment.resource))));
      if (given <= 0 || !Bank().Store(payment.resource, given)) given = 0;
    }
    // The record below lists what really went back, not what was paid.
    payment.amount = given;
  }
  d.lastProductionTime = time;
  if (RequiresWorker(d.templateId)) FreeWorker(b.worker_required);

  if (recordOperation) {
    RecordPointer record = NewSuccess(id, View(d.templateId));
    record->resources = {paid[0].resource, paid[1].resource};
    record->amounts = {paid[0].amount, paid[1].amount};
    Keep(std::move(record));
  }
  // Recording is off for the removal, so the cancel's own record stays the last one.
  if (d.level < 0) DestroyInternal(id, false);  // a cancelled first construction leaves nothing
  return true;
}

bool BuildingsController::Destroy(const std::string& id) { return DestroyInternal(id, true); }

// Removes the instance and lowers the count of its type. No costs are returned, whether it is
// finished or under construction; CancelBuild is the call that refunds.
bool BuildingsController::DestroyInternal(const std::string& id, bool recordOperation) {
  // This shared pointer keeps the instance alive after the erase, as its template id and state are
  // still read below.
  const DataPointer instance = GetData(id);
  if (!instance) return Refuse(GenerateMissingDataError(id, time), false);
  buildings_data.erase(id);
  auto counter = buildings_type_quantities.try_emplace(instance->templateId, 0).first;
  counter->second -= 1;
  // A construction that is destroyed gives its worker back.
  if (instance->bIsBuilding == 1 && RequiresWorker(instance->templateId)) {
    const TemplatePointer building = GetTemplate(instance->templateId);
    FreeWorker(building->worker_required);
  }
  if (recordOperation) Keep(NewSuccess(id, View(instance->templateId)));
  return true;
}

}  // namespace framework::morvane::buildings
