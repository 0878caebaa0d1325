/*
 * Declares data records that the serializer fills through their Describe functions. Templates and
 * player state are separate types joined by ids, not pointers, so the lookup between them is left
 * to the caller. Only the quest's completion and claim flags can be observed; a change to another
 * field passes silently.
 */
#pragma once
// Quests, quest groups and arenas. The quest and arena systems complete these records.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/reactive/ReactiveProperty.h"

#include "platform/serial/Fwd.h"

namespace framework {

// Goal i is spread over the goal lists at index i. Nothing here forces the lists to equal length,
// so compare sizes before indexing one by another's count.
struct QuestStaticModel {
  // Declaring the destructor suppresses the implicit move operations, so moving a record copies
  // its strings and lists.
  virtual ~QuestStaticModel() = default;
  std::string id;
  bool resolved_at_server = false;  // the server decides completion
  std::string description;
  std::vector<std::string> reward_resource;
  std::vector<int32_t> reward_amount;
  std::vector<std::string> goal_check;    // a check type per goal
  std::vector<std::string> goal_context;  // "NONE", "GLOBAL" or "LOCAL" per goal
  std::vector<std::string> goal_parameter;
  std::vector<int32_t> goal_value;
  std::string reward_gacha;  // empty or "none": no gacha
  std::string reward_chest;
  int32_t xp = 0;
  static void Describe(platform::serial::Fields<QuestStaticModel>& f);
};

struct QuestGroupStaticModel {
  virtual ~QuestGroupStaticModel() = default;
  std::string id;
  int64_t start_date = 0;  // Unix seconds
  int64_t end_date = 0;
  bool active_on_register = false;
  int32_t active_quests = 0;
  std::string manager;
  std::vector<std::string> quests;
  std::string manager_parameter;
  static void Describe(platform::serial::Fields<QuestGroupStaticModel>& f);
};

struct QuestDynamicModel {
  virtual ~QuestDynamicModel() = default;
  std::string id;
  std::string template_id;
  int64_t start_time = 0;  // Unix seconds from which the quest is available
  std::vector<float> progress;
  std::vector<std::string> visual_progress;
  std::vector<int32_t> goal_start_amount;
  // vector<bool> packs its elements as bits: indexing yields a proxy, so a bool& or bool* to one
  // goal cannot be taken.
  std::vector<bool> goal_completed;
  platform::ReactiveProperty<bool> is_completed{false};
  platform::ReactiveProperty<bool> is_claimed{false};
  // The action is also called during Subscribe with the current value, so a quest already
  // completed reports true at once and one still open reports false. Callers must not take the
  // first call for a change.
  platform::Connection SubscribeToCompletion(std::function<void(const bool&)> action) {
    return is_completed.Subscribe(std::move(action));
  }
  platform::Connection SubscribeToClaimed(std::function<void(const bool&)> action) {
    return is_claimed.Subscribe(std::move(action));
  }
  static void Describe(platform::serial::Fields<QuestDynamicModel>& f);
};

struct QuestGroupDynamicModel {
  virtual ~QuestGroupDynamicModel() = default;
  std::string id;
  std::string template_id;
  int64_t start_date = 0;
  int64_t end_date = 0;
  std::vector<std::string> quests;  // quest ids
  static void Describe(platform::serial::Fields<QuestGroupDynamicModel>& f);
};

struct ArenaStaticModel {
  virtual ~ArenaStaticModel() = default;
  std::string id;
  int32_t min_elo = 0;
  int32_t max_elo = 0;
  std::string gacha_on_win;
  static void Describe(platform::serial::Fields<ArenaStaticModel>& f);
};

}  // namespace framework
