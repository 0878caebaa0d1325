#pragma once
// Quests, quest groups and arenas. The quest and arena systems complete these records.
#include <cstdint>
#include <string>

#include "platform/serial/Fwd.h"

namespace framework {

struct QuestStaticModel {
  virtual ~QuestStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<QuestStaticModel>& f);
};

struct QuestGroupStaticModel {
  virtual ~QuestGroupStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<QuestGroupStaticModel>& f);
};

struct QuestDynamicModel {
  virtual ~QuestDynamicModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<QuestDynamicModel>& f);
};

struct QuestGroupDynamicModel {
  virtual ~QuestGroupDynamicModel() = default;
  std::string id;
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
