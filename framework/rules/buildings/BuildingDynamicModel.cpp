#include "framework/rules/buildings/BuildingDynamicModel.h"

#include "platform/serial/Serial.h"

namespace framework::morvane::buildings {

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
}

}  // namespace framework::morvane::buildings
