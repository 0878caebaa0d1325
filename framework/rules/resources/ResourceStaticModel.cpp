/*
 * Ties the keys of a resource's JSON record to its members, so that ReadRecordArray can fill one
 * record per array element.
 */
#include "framework/rules/resources/ResourceStaticModel.h"

#include "platform/serial/Serial.h"

namespace framework::morvane::resources {

void ResourceStaticModel::Describe(platform::serial::Fields<ResourceStaticModel>& f) {
  f("id", &ResourceStaticModel::id);
  f("resource", &ResourceStaticModel::resource);
  f("is_worker", &ResourceStaticModel::is_worker);
  f("initial", &ResourceStaticModel::initial);
  f("premium", &ResourceStaticModel::premium);
  f("is_primary", &ResourceStaticModel::is_primary);
  f("interpolate_conversion", &ResourceStaticModel::interpolate_conversion);
  // A key left out leaves the table absent and [] makes it empty; the conversions return early
  // only for the absent one.
  f("premium_conversion_range", &ResourceStaticModel::premium_conversion_range);
  f("premium_conversion_value", &ResourceStaticModel::premium_conversion_value);
  f("icon", &ResourceStaticModel::icon);
  f("min_warehouse_capacity", &ResourceStaticModel::min_warehouse_capacity);
}

}  // namespace framework::morvane::resources
