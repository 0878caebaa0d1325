/*
 * Lists the JSON keys of quests, quest groups and arenas with the members they fill. Each Describe
 * serves reading and writing alike, and the order of its lines is the order of the written keys.
 * The static records carry the templates, while the dynamic ones name their template through
 * template_id and add the player's state.
 */
#include "framework/records/QuestRecords.h"

#include "platform/serial/Serial.h"

namespace framework {

void QuestStaticModel::Describe(platform::serial::Fields<QuestStaticModel>& f) {
  f("id", &QuestStaticModel::id);
  f("resolved_at_server", &QuestStaticModel::resolved_at_server);
  f("description", &QuestStaticModel::description);
  f("reward_resource", &QuestStaticModel::reward_resource);
  f("reward_amount", &QuestStaticModel::reward_amount);
  // The goal data travels as separate lists rather than as one object per goal, so a new goal
  // attribute needs a list and a key of its own.
  f("goal_check", &QuestStaticModel::goal_check);
  f("goal_context", &QuestStaticModel::goal_context);
  f("goal_parameter", &QuestStaticModel::goal_parameter);
  f("goal_value", &QuestStaticModel::goal_value);
  f("reward_gacha", &QuestStaticModel::reward_gacha);
  f("reward_chest", &QuestStaticModel::reward_chest);
  f("xp", &QuestStaticModel::xp);
}
void QuestGroupStaticModel::Describe(platform::serial::Fields<QuestGroupStaticModel>& f) {
  f("id", &QuestGroupStaticModel::id);
  f("start_date", &QuestGroupStaticModel::start_date);
  f("end_date", &QuestGroupStaticModel::end_date);
  f("active_on_register", &QuestGroupStaticModel::active_on_register);
  f("active_quests", &QuestGroupStaticModel::active_quests);
  f("manager", &QuestGroupStaticModel::manager);
  f("quests", &QuestGroupStaticModel::quests);
  f("manager_parameter", &QuestGroupStaticModel::manager_parameter);
}
void QuestDynamicModel::Describe(platform::serial::Fields<QuestDynamicModel>& f) {
  f("id", &QuestDynamicModel::id);
  // Quest records spell this key template_id, while items, inventories and buildings use
  // templateId; the spelling is part of the JSON and must not be unified on one side alone.
  f("template_id", &QuestDynamicModel::template_id);
  f("start_time", &QuestDynamicModel::start_time);
  f("progress", &QuestDynamicModel::progress);
  f("visual_progress", &QuestDynamicModel::visual_progress);
  f("goal_start_amount", &QuestDynamicModel::goal_start_amount);
  f("goal_completed", &QuestDynamicModel::goal_completed);
  // This and is_claimed are bound as the reactive properties themselves, the same objects the
  // Subscribe methods attach to. The per-goal goal_completed above is plain data and notifies
  // nobody.
  f("is_completed", &QuestDynamicModel::is_completed);
  f("is_claimed", &QuestDynamicModel::is_claimed);
}
void QuestGroupDynamicModel::Describe(platform::serial::Fields<QuestGroupDynamicModel>& f) {
  f("id", &QuestGroupDynamicModel::id);
  f("template_id", &QuestGroupDynamicModel::template_id);
  f("start_date", &QuestGroupDynamicModel::start_date);
  f("end_date", &QuestGroupDynamicModel::end_date);
  f("quests", &QuestGroupDynamicModel::quests);
}
void ArenaStaticModel::Describe(platform::serial::Fields<ArenaStaticModel>& f) {
  f("id", &ArenaStaticModel::id);
  f("min_elo", &ArenaStaticModel::min_elo);
  f("max_elo", &ArenaStaticModel::max_elo);
  f("gacha_on_win", &ArenaStaticModel::gacha_on_win);
}

}  // namespace framework
