#pragma once
// The static record of a real-money product; its field names are its JSON keys. A game
// derives its own record from it to add members.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace framework {

class InAppStaticModel {
 public:
  virtual ~InAppStaticModel() = default;

  std::string id;
  int32_t pseudoprice = 0;
  std::string code;
  std::string sku;
  std::string resource1;
  int32_t amount1 = 0;
  std::string resource2;
  int32_t amount2 = 0;
  std::string resource3;
  int32_t amount3 = 0;
  std::string gacha;
  std::string event_name;
  bool show_in_shop = false;
  std::vector<std::string> fill_warehouses;

  static void Describe(platform::serial::Fields<InAppStaticModel>& f);

  // A slot whose resource is "-" is empty; the count is the last used slot.
  int32_t GetResourcesCount() const;
  std::string GetResourceType(int32_t index) const;  // empty for an index out of 0..2
  int32_t GetResourceAmount(int32_t index) const;    // 0 for an index out of 0..2
  bool IsWarehouseFilled(const std::string& name) const;
};

}  // namespace framework
