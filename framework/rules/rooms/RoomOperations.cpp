/*
 * Every entry point leads to one routine, Produce, and the two families differ only in the engine
 * call they select. The engine adds its production to the instance first; the workers' bonus is
 * then worked out from that figure and added to the same record. The answer is read from the
 * store, not from the engine's return value. The client forms copy their span into a list and join
 * the same path.
 */
#include "framework/rules/rooms/RoomOperations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/rules/resources/Tables.h"

namespace framework::morvane::rooms {

namespace {

using buildings::BuildingsController;

enum class Regime { OwnStorage, Combined };

int32_t Produce(BuildingsController* controller, std::optional<std::string_view> building, const WorkerList* workers,
                Regime regime) {
  if (!controller || !building || !workers) return 0;
  const std::string id(*building);
  const BuildingsController::DataPointer data = controller->GetData(id);
  if (!data) return -1;
  if (data->bIsBuilding == 1 || data->level < 0) return 0;
  // Taken before the engine runs, so the answer covers its share and the bonus together.
  const int32_t before = data->storedResources;

  const int32_t produced =
      regime == Regime::OwnStorage ? controller->ProduceResources(id) : controller->ProduceCombinedResources(id);

  // Summed in list order as plain doubles; a factor that is negative or not finite adds
  // nothing.
  double factors = 0.0;
  // The order matters because the bonus is rounded down: 0.1 + 0.5 + 0.3 falls just short of 0.9,
  // so 60 produced earns 53, not 54.
  for (const auto& worker : *workers)
    if (worker && std::isfinite(worker->production_boost_factor) && worker->production_boost_factor > 0)
      factors += worker->production_boost_factor;

  // Looked up only after the engine call; an earlier return here would skip the engine's own
  // record of the failure.
  const BuildingsController::TemplatePointer room = controller->GetTemplate(data->templateId);
  if (!room) return -1;  // the engine's production wrote its missing-template record
  if (produced > 0 && factors > 0) {
    // The bonus is a share of what the engine actually added, and only fills the room left.
    const int64_t e = ClampIndex(room->resource_production, data->level);
    // Read after the engine's addition, in 64 bits because a negative store could carry the
    // difference past 32.
    const int64_t left = static_cast<int64_t>(EntryAt(room->resource_storage, e)) - data->storedResources;
    const double share = factors * produced;
    if (left > 0 && std::isfinite(share)) {
      // The limit comes before the cast, since converting a double outside the integer's range is
      // undefined. With 60 produced, a factor of 0.1 and storage of 64, the share is 6 but only 4
      // fits.
      const auto bonus = static_cast<int32_t>(std::floor(std::min(share, static_cast<double>(left))));
      // Changes the store alone; the production time and the engine's record keep what the engine
      // wrote.
      data->storedResources += bonus;
    }
  }
  return ClampToInt32(static_cast<int64_t>(data->storedResources) - before);
}

// Keeps the order and the absent entries, as the sum of factors depends on the order.
WorkerList Copy(std::span<const std::optional<characters::Worker>> workers) {
  return WorkerList(workers.begin(), workers.end());
}

}  // namespace

int32_t RoomOperations::ProduceResources(BuildingsController* controller, std::optional<std::string_view> building,
                                         const WorkerList* workers) {
  return ProduceResourcesInternal(controller, building, workers);
}

int32_t RoomOperations::ProduceResourcesInternal(BuildingsController* controller,
                                                 std::optional<std::string_view> building, const WorkerList* workers) {
  return Produce(controller, building, workers, Regime::OwnStorage);
}

int32_t RoomOperations::ProduceResourcesClient(
    BuildingsController* controller, std::optional<std::string_view> building,
    std::optional<std::span<const std::optional<characters::Worker>>> workers) {
  // Only an absent span stops here; an empty one still runs the engine, without a bonus.
  if (!workers) return 0;
  const WorkerList list = Copy(*workers);
  return ProduceResourcesInternal(controller, building, &list);
}

int32_t RoomOperations::ProduceResourcesCombined(BuildingsController* controller,
                                                 std::optional<std::string_view> building, const WorkerList* workers) {
  return ProduceResourcesCombinedInternal(controller, building, workers);
}

int32_t RoomOperations::ProduceResourcesCombinedInternal(BuildingsController* controller,
                                                         std::optional<std::string_view> building,
                                                         const WorkerList* workers) {
  return Produce(controller, building, workers, Regime::Combined);
}

int32_t RoomOperations::ProduceResourcesCombinedClient(
    BuildingsController* controller, std::optional<std::string_view> building,
    std::optional<std::span<const std::optional<characters::Worker>>> workers) {
  if (!workers) return 0;
  const WorkerList list = Copy(*workers);
  return ProduceResourcesCombinedInternal(controller, building, &list);
}

}  // namespace framework::morvane::rooms
