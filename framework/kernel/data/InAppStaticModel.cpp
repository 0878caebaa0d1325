/*
 * Ties the JSON keys of a product record to its members and gives indexed access to its three
 * numbered resource slots. The count sets the upper bound for the zero-based index that the type
 * and amount lookups take.
 */
#include "framework/kernel/data/InAppStaticModel.h"

#include <algorithm>

namespace framework {

void InAppStaticModel::Describe(platform::serial::Fields<InAppStaticModel>& f) {
  f("id", &InAppStaticModel::id);
  f("pseudoprice", &InAppStaticModel::pseudoprice);
  f("code", &InAppStaticModel::code);
  f("sku", &InAppStaticModel::sku);
  f("resource1", &InAppStaticModel::resource1);
  f("amount1", &InAppStaticModel::amount1);
  f("resource2", &InAppStaticModel::resource2);
  f("amount2", &InAppStaticModel::amount2);
  f("resource3", &InAppStaticModel::resource3);
  f("amount3", &InAppStaticModel::amount3);
  f("gacha", &InAppStaticModel::gacha);
  f("event_name", &InAppStaticModel::event_name);
  f("show_in_shop", &InAppStaticModel::show_in_shop);
  f("fill_warehouses", &InAppStaticModel::fill_warehouses);
}

// Looks from the last slot down, so a gap still counts: with "gold", "-", "gems" the result is 3,
// and index 1 then yields "-" as its type.
int32_t InAppStaticModel::GetResourcesCount() const {
  if (resource3 != "-") return 3;
  if (resource2 != "-") return 2;
  if (resource1 != "-") return 1;
  return 0;
}

std::string InAppStaticModel::GetResourceType(int32_t index) const {
  switch (index) {
    case 0: return resource1;
    case 1: return resource2;
    case 2: return resource3;
    default: return {};
  }
}

int32_t InAppStaticModel::GetResourceAmount(int32_t index) const {
  switch (index) {
    case 0: return amount1;
    case 1: return amount2;
    case 2: return amount3;
    default: return 0;
  }
}

// Exact, case-sensitive match; a product with no list fills nothing.
bool InAppStaticModel::IsWarehouseFilled(const std::string& name) const {
  return std::find(fill_warehouses.begin(), fill_warehouses.end(), name) != fill_warehouses.end();
}

}  // namespace framework
