// Production, storage, collection and boost.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/rules/buildings/BuildingsController.h"
#include "framework/rules/buildings/ControllerDetail.h"
#include "framework/server/ErrorCodes.h"

namespace framework::morvane::buildings {

using detail::NONE;
using detail::View;

namespace {

constexpr double SECONDS_PER_HOUR = 3600.0;

// Turns away a negative index as well as one past the end, so a caller may subscript right after
// it returns true. It is needed for each array separately, because an index that fits
// resource_production may lie past the end of resource_storage or boost_cost.
bool Has(const auto& table, int64_t i) { return i >= 0 && i < static_cast<int64_t>(table.size()); }

// The production level: the instance's level within the production arrays.
int64_t ProductionIndex(const BuildingStaticModel& b, int32_t level) { return ClampIndex(b.resource_production, level); }

// A double of units held as a count, never past `limit`.
int64_t Units(double units, int64_t limit) {
  // Comparing before the cast matters: a double too large for int64_t has no defined conversion,
  // so a huge total ends here and never reaches the floor below.
  if (!(units < static_cast<double>(limit))) return limit;  // NaN included: nothing beyond the limit
  return static_cast<int64_t>(std::floor(units));
}

}  // namespace

// ---- Formulas ----

double BuildingsController::CalculateRegularProduction(double production, int64_t lastCollectionTime,
                                                       int64_t currentTime) {
  // A clock behind lastCollectionTime gives a negative result, which both producers treat as
  // nothing due. At 10 an hour, 360 seconds give 0.1 x 10 = 1 unit.
  return (static_cast<double>(currentTime - lastCollectionTime) / SECONDS_PER_HOUR) * production;
}

// Gives only the extra units the boost adds, not the whole output of the window. With 10 an hour,
// factor 2, a window from 0 to 3600, last collection at 1800 and the clock at 2160, 360 seconds
// overlap and the extra is 1.
double BuildingsController::CalculateBoostedProduction(double production, int64_t lastCollectionTime,
                                                       int64_t boostStartTime, int32_t boostDuration,
                                                       double boostFactor, int64_t currentTime) {
  const int64_t end = boostStartTime + boostDuration;
  if (lastCollectionTime >= end) return 0.0;
  // The overlap of two spans: last collection to now, and the boost window. A window still ahead
  // makes it negative: starting at 7200 with the clock at 3600 gives 3600 - 7200, hence the check
  // that follows.
  const int64_t overlap = std::min(end, currentTime) - std::max(lastCollectionTime, boostStartTime);
  if (overlap <= 0) return 0.0;
  // One is taken off the factor because the regular formula already counts these seconds once.
  return (boostFactor - 1.0) * ((static_cast<double>(overlap) / SECONDS_PER_HOUR) * production);
}

// Works from the window's times alone and takes no boosted flag, so a window that has passed still
// counts for the seconds not yet credited. At 10 an hour, factor 2 and a window from 1800 to 3600,
// the span from 0 to 7200 gives 20 + 5 = 25.
double BuildingsController::CalculateProduction(double production, int64_t lastCollectionTime, int64_t boostStartTime,
                                                int32_t boostDuration, double boostFactor, int64_t currentTime) {
  return CalculateRegularProduction(production, lastCollectionTime, currentTime) +
         CalculateBoostedProduction(production, lastCollectionTime, boostStartTime, boostDuration, boostFactor,
                                    currentTime);
}

// ---- Shared steps ----

namespace {

// Seconds from `last` until production reached `units`: plain seconds, then those of the
// boost window that lie after `last`, then plain again.
double SecondsToProduce(double units, int32_t rate, int64_t last, const BuildingStaticModel& b, int64_t boostStart) {
  const double plain = static_cast<double>(rate) / SECONDS_PER_HOUR;
  // Both bounds are held at or after `last`, so no segment has a negative length. A window already
  // running leaves the first segment empty, and one wholly in the past leaves the second empty.
  const int64_t windowStart = std::max(last, boostStart);
  const int64_t windowEnd = std::max(windowStart, boostStart + b.boost_duration);
  const double segments[][2] = {{static_cast<double>(windowStart - last), plain},
                                {static_cast<double>(windowEnd - windowStart), plain * b.boost_factor}};
  double seconds = 0;
  for (const auto& [length, perSecond] : segments) {
    // A rate of zero or less makes nothing. Given units above 0, they stay above 0 through the
    // loop, since a segment that covers them returns at once, so the division below never meets
    // such a rate.
    const double made = perSecond > 0 ? length * perSecond : 0.0;
    if (units <= made) return seconds + units / perSecond;
    units -= made;
    seconds += length;
  }
  return seconds + units / plain;
}

}  // namespace

// The closing step of both producers, changing the store and the clock together. The rate must be
// above 0, as it is divided by, and `total` must be figured for the current `time` from the
// unchanged clock. Example: 10 an hour from 3600 to 18000 makes 40; with room for 20, the other 20
// are owed as 20 x 360 = 7200 seconds and the clock becomes 10800.
void BuildingsController::Credit(BuildingDynamicModel& d, const BuildingStaticModel& b, int32_t rate, double total,
                                 int64_t produced) const {
  // A unit takes ceil(3600 / rate) seconds; what did not become a whole unit stays owed as
  // time. The clock never stays before the second in which the credited units were
  // reached: a boosted second makes more than a unit's plain share, and a clock left
  // behind would credit those units again once the store is emptied.
  const int64_t secondsPerUnit = (3600 + static_cast<int64_t>(rate) - 1) / rate;
  const int64_t elapsed = std::max<int64_t>(0, time - d.lastProductionTime);
  const double owed = std::floor((total - static_cast<double>(produced)) * static_cast<double>(secondsPerUnit));
  // Capped by the elapsed time because the rounded-up seconds per unit can owe more than has
  // passed. Seven an hour over 36000 seconds into a full store owes 70 x 515 = 36050 seconds;
  // uncapped, the clock would slip back by 50 on each call.
  int64_t leftover = owed > 0 ? Units(owed, elapsed) : 0;
  if (produced > 0) {
    // Example: 10 an hour doubled from 0 to 3600, clock at 3600, room for 15 of the 20 due. The 5
    // left are owed as 1800 seconds, but unit 15 was reached at 2700, so the leftover is cut to
    // 900. Those 900 boosted seconds later give exactly the missing 5.
    const double reached =
        SecondsToProduce(static_cast<double>(produced), rate, d.lastProductionTime, b, d.boostStartTime);
    // The test rounds down and the correction rounds up, so a leftover that begins within the very
    // second the units were reached stands. At 7 an hour over 3000 seconds, 5 units are reached at
    // 2571.4 and 429 seconds are owed: 3000 - 2571 = 429, so nothing is cut, where rounding up
    // would lose a second.
    if (leftover > elapsed - Units(std::floor(reached), elapsed))
      leftover = elapsed - Units(std::ceil(reached), elapsed);
  }
  d.storedResources = ClampToInt32(d.storedResources + produced);
  d.lastProductionTime = time - leftover;
}

// Builds the record but does not keep it; the caller does that. What the amount means depends on
// the operation: units credited or collected, a negative count for a removal, the hourly rate for
// a clock restart, the price for a boost.
BuildingsController::RecordPointer BuildingsController::ProductionRecord(const std::string& id,
                                                                         const BuildingDynamicModel& d,
                                                                         const std::string& resource, int32_t amount) {
  RecordPointer record = NewSuccess(id, View(d.templateId));
  record->resources.push_back(resource);
  record->amounts.push_back(amount);
  return record;
}

// ---- Storage ----

int32_t BuildingsController::CalculateMaxCapacity(const std::string& resource) const {
  // Only a building that produces nothing at its current level counts as a store. With production
  // {0, 0, 10} and storage {60, 120, 200}, it adds 60 at level 0, 120 at level 1 and nothing at
  // level 2. The sum runs in 64 bits and is clamped once at the end.
  int64_t capacity = 0;
  for (const auto& [id, data] : buildings_data) {
    // A building below level 0 adds no capacity yet. One being upgraded still counts with its
    // current level, since bIsBuilding is not looked at.
    if (!data || data->level < 0) continue;
    const TemplatePointer building = GetTemplate(data->templateId);
    if (!building) continue;
    const int64_t i = ProductionIndex(*building, data->level);
    if (Has(building->resource_produced, i) && building->resource_produced[static_cast<size_t>(i)] == resource &&
        EntryAt(building->resource_production, i) == 0)
      capacity += EntryAt(building->resource_storage, i);
  }
  return ClampToInt32(capacity);
}

int32_t BuildingsController::CalculateCurrentAmount(const std::string& resource) const {
  // Sums what lies uncollected in the buildings; the warehouse balance is not part of it. Unlike
  // the capacity, it skips no level or construction state, so units held by an unfinished building
  // count too.
  int64_t amount = 0;
  for (const auto& [id, data] : buildings_data) {
    if (!data) continue;
    const TemplatePointer building = GetTemplate(data->templateId);
    if (!building) continue;
    const int64_t i = ClampIndex(building->resource_storage, data->level);
    if (Has(building->resource_produced, i) && building->resource_produced[static_cast<size_t>(i)] == resource)
      amount += data->storedResources;
  }
  return ClampToInt32(amount);
}

// ---- Production ----

int32_t BuildingsController::ProduceResources(const std::string& id) { return ProduceResourcesInternal(id, true); }

// For templates whose own store is the only cap. A return of 0 can mean a refusal, a full store or
// nothing due yet. With recordOperation false a success leaves no record, but refusals are still
// reported.
int32_t BuildingsController::ProduceResourcesInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return 0;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const BuildingStaticModel& b = *building;
  if (!b.produce_when_full) return Refuse(GenerateInvalidOperationError(id, View(d.templateId), time), 0);
  // A store below 0 (from data) is not a state production can start from.
  if (d.bIsBuilding == 1 || d.level < 0 || d.storedResources < 0)
    return Refuse(GenerateInvalidStateError(id, View(d.templateId)), 0);
  // A level past the arrays uses their last entry: level 9 with three entries produces like level
  // 2.
  const int64_t i = ProductionIndex(b, d.level);
  const int32_t rate = EntryAt(b.resource_production, i);
  // Also guards the division by the rate in Credit.
  if (rate <= 0) return Refuse(GenerateNoProductionError(id, View(d.templateId), time), 0);
  if (!Has(b.resource_produced, i) || !Has(b.resource_storage, i))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), 0);
  const std::string& resource = b.resource_produced[static_cast<size_t>(i)];

  const double total = CalculateProduction(rate, d.lastProductionTime, d.boostStartTime, b.boost_duration,
                                           b.boost_factor, time);
  // Written as a negation so that NaN ends here too. The clock stays where it is, so no time is
  // lost.
  if (!(total > 0)) {
    if (recordOperation) Keep(ProductionRecord(id, d, resource, 0));
    return 0;
  }
  // Never below 0: a store above the storage (after a data update) credits nothing
  // rather than losing units.
  const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(b.resource_storage[static_cast<size_t>(i)]) -
                                                d.storedResources);
  const int64_t produced = Units(total, room);
  Credit(d, b, rate, total, produced);
  // Follows the crediting and changes only the flag. Producing thus also clears a boost whose
  // window has passed, which lets a new one be bought.
  UpdateBoostStateInternal(id, false);
  if (recordOperation) Keep(ProductionRecord(id, d, resource, ClampToInt32(produced)));
  return ClampToInt32(produced);
}

int32_t BuildingsController::ProduceCombinedResources(const std::string& id) {
  return ProduceCombinedResourcesInternal(id, true);
}

// For templates whose storage caps the warehouse and the building's own store taken together. The
// result can be negative: storage 5 with 9 in the warehouse returns -4, while the record shows 0.
int32_t BuildingsController::ProduceCombinedResourcesInternal(const std::string& id, bool recordOperation) {
  const DataPointer instance = GetData(id);
  if (!instance) return Refuse(GenerateMissingDataError(id, time), 0);
  BuildingDynamicModel& d = *instance;
  // Checked before the template is looked up, so an instance with both a bad state and an unknown
  // template is refused for its state.
  if (d.level < 0 || d.bIsBuilding == 1 || d.storedResources < 0)
    return Refuse(GenerateInvalidStateError(id, View(d.templateId)), 0);
  const TemplatePointer building = GetTemplate(d.templateId);
  if (!building) return Refuse(GenerateMissingTemplateError(View(d.templateId), time), 0);
  const BuildingStaticModel& b = *building;
  const int64_t i = ProductionIndex(b, d.level);
  const int32_t rate = EntryAt(b.resource_production, i);
  if (rate <= 0) return Refuse(GenerateNoProductionError(id, View(d.templateId), time), 0);
  if (b.produce_when_full) return Refuse(GenerateInvalidOperationError(id, View(d.templateId), time), 0);
  if (!Has(b.resource_produced, i) || !Has(b.resource_storage, i))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), 0);
  const std::string& resource = b.resource_produced[static_cast<size_t>(i)];

  const double total = CalculateProduction(rate, d.lastProductionTime, d.boostStartTime, b.boost_duration,
                                           b.boost_factor, time);
  if (!(total > 0)) {
    if (recordOperation) Keep(ProductionRecord(id, d, resource, 0));
    return 0;
  }
  // A warehouse below 0 leaves more room than the storage, never past the 32-bit limit.
  const int64_t room = std::min<int64_t>(
      static_cast<int64_t>(b.resource_storage[static_cast<size_t>(i)]) - d.storedResources - Bank().Get(resource),
      std::numeric_limits<int32_t>::max() - static_cast<int64_t>(d.storedResources));
  // Below 0 when the warehouse and the store already hold more than the storage; nothing
  // is taken off then, and the clock keeps running towards the next production.
  const int64_t produced = room > 0 ? Units(total, room) : room;
  // With nothing credited the clock must stay, or the waiting time would be lost. At 2 an hour
  // with the warehouse full at 5, a call at 1800 leaves the clock at 0; once the warehouse is
  // emptied, the next call credits 1 unit straight away.
  if (produced > 0) Credit(d, b, rate, total, produced);
  UpdateBoostStateInternal(id, false);
  if (recordOperation) Keep(ProductionRecord(id, d, resource, ClampToInt32(std::max<int64_t>(0, produced))));
  return ClampToInt32(produced);
}

bool BuildingsController::UpdateLastProductionTime(const std::string& id) {
  return UpdateLastProductionTimeInternal(id, true);
}

// Credits nothing before it moves the clock, so call a producer first if the units due should be
// kept.
bool BuildingsController::UpdateLastProductionTimeInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const int64_t i = ProductionIndex(*building, d.level);
  const int32_t rate = EntryAt(building->resource_production, i);
  if (rate <= 0) return Refuse(GenerateNoProductionError(id, View(d.templateId), time), false);
  if (!Has(building->resource_produced, i))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  d.lastProductionTime = time;  // whatever was owed is dropped
  if (recordOperation) Keep(ProductionRecord(id, d, building->resource_produced[static_cast<size_t>(i)], rate));
  return true;
}

// ---- Collection ----

int32_t BuildingsController::CollectResources(const std::string& id) { return CollectResourcesInternal(id, true); }

// Moves only what is already stored: it does not produce first and does not look at level or
// construction state. Units still due must be produced beforehand, as a clock restart here drops
// them.
int32_t BuildingsController::CollectResourcesInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return 0;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const BuildingStaticModel& b = *building;
  const int64_t i = ProductionIndex(b, d.level);
  if (!Has(b.resource_produced, i) || !Has(b.resource_storage, i))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), 0);
  const std::string& resource = b.resource_produced[static_cast<size_t>(i)];

  // Moves what the warehouse can still hold below the 32-bit limit; the rest stays here.
  const int32_t held = Bank().Get(resource);
  // A warehouse below 0 is taken as 0, which keeps the room within 32 bits and the cast below
  // exact.
  const int64_t room = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - std::max(0, held);
  // The lower bound makes a store below 0 move nothing instead of drawing from the warehouse.
  const auto amount = static_cast<int32_t>(std::clamp<int64_t>(d.storedResources, 0, room));
  d.storedResources -= amount;
  // `held` is the balance from before the transfer, so the moved units count once. With storage 5,
  // collecting 3 on top of 2 restarts the clock; a building with its own storage of 20 that gives
  // up 5 keeps its clock.
  const int64_t fill = static_cast<int64_t>(amount) + (b.produce_when_full ? 0 : held);
  // A building that was full (or whose resource now fills the warehouse to its storage)
  // restarts its clock: nothing accrues for the time it stood full.
  if (fill >= b.resource_storage[static_cast<size_t>(i)]) d.lastProductionTime = time;
  Bank().Store(resource, amount);
  if (recordOperation) Keep(ProductionRecord(id, d, resource, amount));
  return amount;
}

int32_t BuildingsController::RemoveResources(const std::string& id, int32_t amount) {
  return RemoveResourcesInternal(id, amount, true);
}

// The removed units are discarded, not sent to the warehouse. The clock is left alone, so time
// still owed can fill the freed room at the next production.
int32_t BuildingsController::RemoveResourcesInternal(const std::string& id, int32_t amount, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return 0;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  // A negative amount would add units.
  if (amount < 0) return Refuse(GenerateInvalidOperationError(id, View(d.templateId), time), 0);
  const int64_t i = ProductionIndex(*building, d.level);
  if (!Has(building->resource_produced, i))
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), 0);
  // The outer bound covers a store below 0, from which nothing is removed. With 60 stored, a
  // request for 100 removes 60, returned as 60 and recorded as -60.
  const int32_t removed = std::max(0, std::min(amount, d.storedResources));
  d.storedResources -= removed;
  if (recordOperation) Keep(ProductionRecord(id, d, building->resource_produced[static_cast<size_t>(i)], -removed));
  return removed;
}

// ---- Boost ----

bool BuildingsController::BoostProduction(const std::string& id) { return BoostProductionInternal(id, true); }

bool BuildingsController::BoostProductionInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  const BuildingStaticModel& b = *building;
  // The stored flag decides: a window that has passed blocks a new boost until
  // UpdateBoostState has cleared it.
  if (d.bIsBoosted == 1) return Refuse(GenerateInvalidOperationError(id, View(d.templateId), time), false);
  const int64_t i = ProductionIndex(b, d.level);
  // A negative price would pay the player, so it is refused as a bad definition.
  if (!Has(b.boost_cost, i) || b.boost_cost[static_cast<size_t>(i)] < 0)
    return Refuse(GenerateInvalidDefinitionError(id, View(d.templateId), time), false);
  const int32_t price = b.boost_cost[static_cast<size_t>(i)];
  const std::string premium = Bank().GetPremiumId();
  // Payment follows the other checks, so a boost refused by one of them costs nothing.
  if (Bank().GetPremium() < price || !Bank().Spend(premium, price))
    return Refuse(GenerateNoResourcesError(id, View(d.templateId), time), false);

  // Credit what is due first: moving the window must not erase the uncredited seconds of
  // an earlier paid one.
  if (d.bIsBuilding == 0 && d.level >= 0 && EntryAt(b.resource_production, i) > 0 && Has(b.resource_produced, i) &&
      Has(b.resource_storage, i)) {
    // Each producer refuses the other kind of template, so the choice must follow
    // produce_when_full. Passing false leaves the boost itself as the recorded operation.
    if (b.produce_when_full) ProduceResourcesInternal(id, false);
    else ProduceCombinedResourcesInternal(id, false);
  }
  // Must come after the crediting, whose flag update still sees the old window and would clear a
  // flag set earlier. Example: a window from 0 to 3600 at 10 an hour, doubled, and a new boost at
  // 7200 credits 30 before the start moves to 7200.
  d.bIsBoosted = 1;
  d.boostStartTime = time;
  if (recordOperation) Keep(ProductionRecord(id, d, premium, price));
  return true;
}

// Read from the window's times, not from the flag. A window of 1800 seconds started at 3600 gives
// 1800 at once and 0 from 5400 on; an unknown id gives 0 as well.
int32_t BuildingsController::CalculateRemainingBoostTime(const std::string& id) {
  const Subject found = Find(id);
  if (!found) return 0;
  return ClampToInt32(std::max<int64_t>(0, found.data->boostStartTime + found.building->boost_duration - time));
}

bool BuildingsController::UpdateBoostState(const std::string& id) { return UpdateBoostStateInternal(id, true); }

// Clears the flag but leaves the window's times, which CalculateProduction still needs for
// uncredited seconds. A window ending at 5400 is boosted at 5400 and over at 5401; a construction
// ends it at once. False is returned both for no boost and for an id that was not found.
bool BuildingsController::UpdateBoostStateInternal(const std::string& id, bool recordOperation) {
  const Subject found = Find(id);
  if (!found) return false;
  BuildingDynamicModel& d = *found.data;
  const TemplatePointer& building = found.building;
  // At the end second itself the boost still runs.
  if (d.bIsBoosted == 1 && (time > d.boostStartTime + building->boost_duration || d.bIsBuilding == 1)) d.bIsBoosted = 0;
  if (recordOperation) Keep(NewSuccess(id, View(d.templateId)));
  return d.bIsBoosted == 1;
}

}  // namespace framework::morvane::buildings
