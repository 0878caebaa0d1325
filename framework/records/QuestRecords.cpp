#include "framework/records/QuestRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void QuestStaticModel::Describe(platform::serial::Fields<QuestStaticModel>& f) { f("id", &QuestStaticModel::id); }
void QuestGroupStaticModel::Describe(platform::serial::Fields<QuestGroupStaticModel>& f) {
  f("id", &QuestGroupStaticModel::id);
}
void QuestDynamicModel::Describe(platform::serial::Fields<QuestDynamicModel>& f) { f("id", &QuestDynamicModel::id); }
void QuestGroupDynamicModel::Describe(platform::serial::Fields<QuestGroupDynamicModel>& f) {
  f("id", &QuestGroupDynamicModel::id);
}
void ArenaStaticModel::Describe(platform::serial::Fields<ArenaStaticModel>& f) {
  f("id", &ArenaStaticModel::id);
  f("min_elo", &ArenaStaticModel::min_elo);
  f("max_elo", &ArenaStaticModel::max_elo);
  f("gacha_on_win", &ArenaStaticModel::gacha_on_win);
}

}  // namespace framework
