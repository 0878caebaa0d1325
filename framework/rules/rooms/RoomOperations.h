#pragma once
// Worker-boosted production of rooms: runs the engine's production of one instance, then
// adds the workers' share of what it produced to the instance's store, within its storage.
// Stateless; writes no record of its own (the engine's production record stays).
//
// Each operation answers the change of the instance's store during the call: 0 with the
// engine, the instance id or the worker list absent, and for an instance under
// construction or never built (the engine is not called then); -1 for an unknown
// instance or a missing template.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/rules/buildings/BuildingsController.h"
#include "framework/rules/rooms/Worker.h"

namespace framework::morvane::rooms {

// A worker list may hold absent entries; they add nothing.
using WorkerList = std::vector<std::optional<characters::Worker>>;

class RoomOperations {
 public:
  RoomOperations() = delete;

  // For templates that produce when full (the engine's ProduceResources).
  static int32_t ProduceResources(buildings::BuildingsController* controller, std::optional<std::string_view> building,
                                  const WorkerList* workers);
  static int32_t ProduceResourcesInternal(buildings::BuildingsController* controller,
                                          std::optional<std::string_view> building, const WorkerList* workers);
  static int32_t ProduceResourcesClient(buildings::BuildingsController* controller,
                                        std::optional<std::string_view> building,
                                        std::optional<std::span<const std::optional<characters::Worker>>> workers);

  // For templates that don't (the engine's ProduceCombinedResources).
  static int32_t ProduceResourcesCombined(buildings::BuildingsController* controller,
                                          std::optional<std::string_view> building, const WorkerList* workers);
  static int32_t ProduceResourcesCombinedInternal(buildings::BuildingsController* controller,
                                                  std::optional<std::string_view> building, const WorkerList* workers);
  static int32_t ProduceResourcesCombinedClient(
      buildings::BuildingsController* controller, std::optional<std::string_view> building,
      std::optional<std::span<const std::optional<characters::Worker>>> workers);
};

}  // namespace framework::morvane::rooms
