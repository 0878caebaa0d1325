#pragma once
// Chests, gacha spins and the prizes a gacha, chest or inbox reward gives. The chest and
// gacha systems complete these records.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/Fwd.h"

namespace framework {

struct ChestStaticModel {
  virtual ~ChestStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<ChestStaticModel>& f);
};

struct ChestDynamicModel {
  virtual ~ChestDynamicModel() = default;
  std::string id;
  std::string templateId;
  static void Describe(platform::serial::Fields<ChestDynamicModel>& f);
};

struct GachaSpinStaticModel {
  virtual ~GachaSpinStaticModel() = default;
  std::string id;
  static void Describe(platform::serial::Fields<GachaSpinStaticModel>& f);
};

// One prize of a reply.
struct GachaPrizesModel {
  virtual ~GachaPrizesModel() = default;
  std::string type;  // a gacha type name
  std::string json;  // the asset or resource the prize names
  int32_t value = 0;
  bool highlight = false;
  std::vector<std::string> items_created;
  std::vector<std::string> characters_created;
  int32_t extraValue = 0;
  int32_t extraGems = 0;
  static void Describe(platform::serial::Fields<GachaPrizesModel>& f);
};

}  // namespace framework
