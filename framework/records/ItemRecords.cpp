#include "framework/records/ItemRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void ItemStaticModel::Describe(platform::serial::Fields<ItemStaticModel>& f) { f("id", &ItemStaticModel::id); }

void ItemDynamicModel::Describe(platform::serial::Fields<ItemDynamicModel>& f) {
  f("id", &ItemDynamicModel::id);
  f("templateId", &ItemDynamicModel::templateId);
}

void InventoryStaticModel::Describe(platform::serial::Fields<InventoryStaticModel>& f) {
  f("id", &InventoryStaticModel::id);
}

void InventoryDynamicModel::Describe(platform::serial::Fields<InventoryDynamicModel>& f) {
  f("id", &InventoryDynamicModel::id);
  f("templateId", &InventoryDynamicModel::templateId);
}

}  // namespace framework
