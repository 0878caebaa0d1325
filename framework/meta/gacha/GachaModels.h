#pragma once
// The pieces of a gacha definition as the kernel holds them: the prizes of a category, the
// prize slots of a chest, the chests, and one drawn prize.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/meta/gacha/GachaRandom.h"

namespace framework {

// One possible prize of a category. A payload that begins with "%" is a list, split at
// every ",": one element is chosen each time the prize is drawn.
class PrizeCategory {
 public:
  PrizeCategory() = default;
  PrizeCategory(std::string type, std::string json);

  std::string type;  // passed through unchanged

  const std::string& json() const { return _json; }
  void SetJson(std::string json);
  // The payload of one draw: the text itself, or one element of a "%" list.
  const std::string& DrawJson(IGachaRandom& random) const;

 private:
  std::string _json;
  std::vector<std::string> _choices;  // the elements of a "%" list, split once
};

struct Category {
  std::vector<PrizeCategory> prizes;

  // The entry at random(number of entries); null when the category is empty.
  const PrizeCategory* GetRandomPrize(IGachaRandom& random) const;
  // Removes every entry whose payload is exactly `json` (a "%" list only as a whole).
  void RemoveJsonFromPrizes(std::string_view json);
};

// One prize slot of a chest.
struct PrizeChest {
  std::string category;
  int32_t qty = 0;        // prizes the slot can still give; each launch counts it down
  std::string force_qty;  // each prize's quantity: "5" or "min-max"
  double probability = 1;
  bool highlight = false;

  int32_t GetMin() const;
  int32_t GetMax() const;
  // GetMin() + random(GetMax() - GetMin() + 1); the minimum when the range is reversed.
  int32_t GetFinalQuantity(IGachaRandom& random) const;
};

struct Chest {
  std::string id;
  int32_t weight = 0;
  int32_t force_total = 0;  // 0 or less: no forced total
  // Slot numbers from 1 whose quantities add up to force_total; a null names no slot.
  std::vector<std::optional<int32_t>> force_qty_columns;
  std::vector<PrizeChest> prizes;
};

struct PrizeResult {
  std::string type;
  int32_t value = 0;
  bool highlight = false;
  std::string json;
  int32_t max = 0;
  int32_t min = 0;
};

}  // namespace framework
