/*
 * Keeps amounts and definitions in two maps joined only by id, so an amount can exist without a
 * definition. Loading writes both; Spend and Store read through Get, check, and write through Set
 * last, so a refusal changes nothing. Conversions never touch the amounts: they take the tables
 * from a definition and price by step or along a line.
 */
#include "framework/rules/resources/ResourcesWarehouse.h"

#include <limits>
#include <utility>

#include "framework/rules/resources/RecordArray.h"
#include "framework/rules/resources/Tables.h"

namespace framework::morvane::resources {

namespace {

// The difference of two 32-bit values needs 33 bits and the product of two such differences up to
// 65, more than int64_t holds.
__extension__ using Wide = __int128;

// The ceiling of n / d for d != 0, whatever the signs.
Wide CeilDivide(Wide n, Wide d) {
  Wide q = n / d;
  const Wide r = n % d;
  // Division truncates toward zero, so only a positive inexact quotient needs raising: 7 / 2 gives
  // 3 and becomes 4, while -7 / 2 gives -3, already the ceiling.
  if (r != 0 && ((r > 0) == (d > 0))) ++q;
  return q;
}

int32_t ClampWide(Wide value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

platform::serial::Result ResourcesWarehouse::Init(std::string_view json) {
  std::vector<std::shared_ptr<ResourceStaticModel>> loaded;
  platform::serial::Result result = ReadRecordArray(json, loaded);
  if (result.ok()) InitWithArray(loaded);
  return result;
}

void ResourcesWarehouse::InitWithArray(const std::vector<std::shared_ptr<ResourceStaticModel>>& resourcesDefinitions) {
  for (const auto& definition : resourcesDefinitions) {
    if (!definition) continue;
    // When an id is listed twice, the later record wins both the definition and the amount.
    definitions.Set(definition->id, definition);
    Set(definition->id, definition->initial);
  }
}

void ResourcesWarehouse::Set(const std::string& resource, int32_t amount) { resources[resource] = amount; }

int32_t ResourcesWarehouse::Get(const std::string& resource) const {
  auto it = resources.find(resource);
  return it == resources.end() ? 0 : it->second;
}

std::shared_ptr<ResourceStaticModel> ResourcesWarehouse::GetDefinition(const std::string& resource) const {
  return definitions.Find(resource);
}

bool ResourcesWarehouse::Spend(const std::string& resource, int32_t amount) {
  if (amount < 0) return false;
  // A negative holding fails the next check even for amount 0, so the subtraction stays between 0
  // and the amount held.
  const int32_t have = Get(resource);
  if (have < amount) return false;
  Set(resource, have - amount);
  return true;
}

bool ResourcesWarehouse::Store(const std::string& resource, int32_t amount) {
  if (amount < 0) return false;
  // Added in 64 bits so the limit can be tested before narrowing; with amount at least 0, the sum
  // cannot pass the lower limit.
  const int64_t sum = static_cast<int64_t>(Get(resource)) + amount;
  if (sum > std::numeric_limits<int32_t>::max()) return false;
  Set(resource, static_cast<int32_t>(sum));
  return true;
}

int32_t ResourcesWarehouse::GetPremium() const { return Get(GetPremiumId()); }

std::string ResourcesWarehouse::GetPremiumId() const {
  std::string id;
  for (const auto& [key, definition] : definitions)
    if (definition && definition->premium) id = definition->id;
  return id;
}

int32_t ResourcesWarehouse::CalculateConversionToPremium(const std::string& resource, int32_t amount) const {
  if (amount < 0 || resource == "none") return 0;
  const std::shared_ptr<ResourceStaticModel> definition = GetDefinition(resource);
  if (!definition) return 0;
  if (definition->interpolate_conversion)
    return InterpolatedValueByRange(amount, definition->premium_conversion_range, definition->premium_conversion_value);
  return ValueByRange(amount, definition->premium_conversion_range, definition->premium_conversion_value);
}

int32_t ResourcesWarehouse::ValueByRange(int32_t amount, const ConversionTable& ranges,
                                         const ConversionTable& values) const {
  if (!ranges || !values) return 0;
  const std::vector<int32_t>& r = *ranges;
  // Needed because the scan below starts from entry 0 and would otherwise price a smaller amount
  // at the first value.
  if (amount < EntryAt(r, 0)) return 0;
  std::size_t chosen = 0;
  // Scans the whole table, so thresholds need not be sorted beyond the first. With {60, 600, 3600}
  // and 2100, the choice moves to index 1 and 3600 is passed over.
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i] <= amount && r[i] >= EntryAt(r, static_cast<int64_t>(chosen))) chosen = i;
  return EntryAt(*values, static_cast<int64_t>(chosen));
}

int32_t ResourcesWarehouse::InterpolatedValueByRange(int32_t amount, const ConversionTable& ranges,
                                                     const ConversionTable& values) const {
  if (!ranges || !values) return 0;
  const std::vector<int32_t>& r = *ranges;
  const std::vector<int32_t>& v = *values;

  // These defaults serve an amount below the first threshold: the line runs from (0, 0) to the
  // first point, so 30 against (60, 1) gives 0.5, rounded up to 1.
  int64_t upper = 0;
  Wide x0 = 0;
  Wide y0 = 0;
  if (amount >= EntryAt(r, 0)) {
    // The smallest threshold above the amount, else the last one.
    upper = static_cast<int64_t>(r.size()) - 1;
    for (int64_t i = 0; i < static_cast<int64_t>(r.size()); ++i)
      if (EntryAt(r, i) > amount && EntryAt(r, i) < EntryAt(r, upper)) upper = i;
    // The greatest threshold not above the amount other than the upper point.
    int64_t lower = 0;
    // Leaving out the upper point lets an amount past the end extend the last segment: 5100 on
    // (600, 5) to (3600, 20) gives 27.5, rounded up to 28.
    for (int64_t i = 0; i < static_cast<int64_t>(r.size()); ++i)
      if (EntryAt(r, i) <= amount && i != upper && EntryAt(r, i) >= EntryAt(r, lower)) lower = i;
    x0 = EntryAt(r, lower);
    y0 = EntryAt(v, lower);
  }
  const Wide x1 = EntryAt(r, upper);
  const Wide y1 = EntryAt(v, upper);
  // Guards the division; an empty table also ends here, since both thresholds read as 0.
  if (x1 == x0) return 0;

  // r = y0 + (amount - x0) / (x1 - x0) * (y1 - y0), exactly: a price that lands on a
  // whole number must not pick up a rounding error and cost one more.
  const Wide numerator = y0 * (x1 - x0) + (Wide{amount} - x0) * (y1 - y0);
  return ClampWide(CeilDivide(numerator, x1 - x0));
}

}  // namespace framework::morvane::resources
