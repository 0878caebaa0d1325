#include "framework/records/ChestRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void ChestStaticModel::Describe(platform::serial::Fields<ChestStaticModel>& f) { f("id", &ChestStaticModel::id); }

void ChestDynamicModel::Describe(platform::serial::Fields<ChestDynamicModel>& f) {
  f("id", &ChestDynamicModel::id);
  f("templateId", &ChestDynamicModel::templateId);
}

void GachaSpinStaticModel::Describe(platform::serial::Fields<GachaSpinStaticModel>& f) {
  f("id", &GachaSpinStaticModel::id);
}

void GachaPrizesModel::Describe(platform::serial::Fields<GachaPrizesModel>& f) {
  f("type", &GachaPrizesModel::type);
  f("json", &GachaPrizesModel::json);
  f("value", &GachaPrizesModel::value);
  f("highlight", &GachaPrizesModel::highlight);
  f("items_created", &GachaPrizesModel::items_created);
  f("characters_created", &GachaPrizesModel::characters_created);
  f("extraValue", &GachaPrizesModel::extraValue);
  f("extraGems", &GachaPrizesModel::extraGems);
}

}  // namespace framework
