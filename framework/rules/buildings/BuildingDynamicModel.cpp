/*
 * Binds a placed building to its JSON and supplies the conversion for its pair of construction
 * payments. The pair goes through the existing vector conversion in both directions, with a length
 * check added on reading. The Converter specialisation has to stand before Describe, which uses
 * it.
 */
#include "framework/rules/buildings/BuildingDynamicModel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/serial/Serial.h"

namespace platform::serial {

// The two payments of a construction, as a JSON array of two.
template <>
struct Converter<std::array<framework::morvane::buildings::BuildingDynamicModel::Payment, 2>> {
  using Payment = framework::morvane::buildings::BuildingDynamicModel::Payment;
  static void Write(const std::array<Payment, 2>& value, Json& out, WriteContext& context) {
    Converter<std::vector<Payment>>::Write(std::vector<Payment>(value.begin(), value.end()), out, context);
  }
  static void Read(const Json& in, std::array<Payment, 2>& value, ReadContext& context) {
    std::vector<Payment> items;
    // Errors from earlier fields may already be counted, so only a rise during this read means
    // that the payments failed.
    const std::size_t before = context.ErrorCount();
    Converter<std::vector<Payment>>::Read(in, items, context);
    if (context.ErrorCount() != before) return;
    if (items.size() != value.size()) {
      context.Error("expected two payments");
      return;
    }
    // Reached only with exactly two good items, so a failed read never leaves one payment replaced
    // and the other old.
    std::copy(items.begin(), items.end(), value.begin());
  }
};

}  // namespace platform::serial

namespace framework::morvane::buildings {

void BuildingDynamicModel::Payment::Describe(platform::serial::Fields<Payment>& f) {
  f("resource", &Payment::resource);
  f("amount", &Payment::amount);
}

void BuildingDynamicModel::Describe(platform::serial::Fields<BuildingDynamicModel>& f) {
  using M = BuildingDynamicModel;
  f("id", &M::id);
  f("templateId", &M::templateId);
  f("level", &M::level);
  f("storedResources", &M::storedResources);
  f("lastProductionTime", &M::lastProductionTime);
  f("startBuildTime", &M::startBuildTime);
  f("bIsBuilding", &M::bIsBuilding);
  f("bIsBoosted", &M::bIsBoosted);
  f("boostStartTime", &M::boostStartTime);
  f("position", &M::position);
  // With this flag an empty optional leaves its key out of the written JSON instead of giving
  // null.
  f("constructionPaid", &M::constructionPaid, platform::serial::KeepWhenNull);
}

}  // namespace framework::morvane::buildings
