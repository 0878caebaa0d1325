/*
 * Ties every field of the building template to the key it is stored under, so that one list of
 * pairs serves the serializer for the whole struct. Describe hands over keys and member pointers
 * and touches no template itself.
 */
#include "framework/rules/buildings/BuildingStaticModel.h"

#include "platform/serial/Serial.h"

namespace framework::morvane::buildings {

// The keys must match the stored game data letter by letter, main_building_requeriment included; a
// field left out here would not take part in reading or writing.
void BuildingStaticModel::Describe(platform::serial::Fields<BuildingStaticModel>& f) {
  using M = BuildingStaticModel;
  f("id", &M::id);
  f("name", &M::name);
  f("width", &M::width);
  f("height", &M::height);
  f("category", &M::category);
  f("worker_required", &M::worker_required);
  f("build_resource_1", &M::build_resource_1);
  f("build_cost_1", &M::build_cost_1);
  f("build_resource_2", &M::build_resource_2);
  f("build_cost_2", &M::build_cost_2);
  f("build_duration", &M::build_duration);
  f("experience_reward", &M::experience_reward);
  f("main_building_requeriment", &M::main_building_requeriment);
  f("max_per_main_building_level", &M::max_per_main_building_level);
  f("resource_produced", &M::resource_produced);
  f("resource_production", &M::resource_production);
  f("resource_storage", &M::resource_storage);
  f("boost_cost", &M::boost_cost);
  f("boost_duration", &M::boost_duration);
  f("boost_factor", &M::boost_factor);
  f("produce_when_full", &M::produce_when_full);
}

}  // namespace framework::morvane::buildings
