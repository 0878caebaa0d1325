#pragma once
// The gacha roll kernel: draws prizes locally from a gacha definition given as JSON.
//
//   GachaController gacha(std::make_shared<SeededGachaRandom>(seed));
//   if (auto result = gacha.SetDefinition(text); !result) log(result.error());
//   std::optional<std::string> prizes = gacha.Launch("daily");  // a JSON array
//
// A gacha is a weighted list of chests, a chest an ordered list of prize slots, each slot
// a category, a count, a chance, a quantity range and a guard against duplicates; a chest
// may force some slots' quantities to add up to a total. Launching counts the slots down:
// a later launch of the same chest starts from what the earlier ones left, until
// SetDefinition stores that gacha again. A copy of a controller is a copy of its counts
// (sharing the random source).
//
// Definition (keys as written):
//   {"categories": {name: [{"type": text, "json": text?}, ...]},
//    "gachas": {name: [{"id": text, "weight": int?, "force_total": int?,
//                       "force_total_columns": [int|null]?,
//                       "prizes": [{"category": text, "qty": int?, "force_qty": "n"|"min-max",
//                                   "probability": number?, "hightlight": bool?}]}]}}
// A fraction where an integer is expected rounds half to even; a null optional is absent.
// Result: [{"min","max","json","highlight","value","type"}, ...], compact, in drawing order.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/meta/gacha/GachaModels.h"
#include "framework/meta/gacha/GachaRandom.h"
#include "platform/serial/Context.h"
#include "platform/serial/Json.h"

namespace framework {

class GachaController {
 public:
  // Draws from a stream of its own, seeded from the run's seed (platform::RunSeed).
  GachaController();
  explicit GachaController(std::shared_ptr<IGachaRandom> random);

  // Reads the whole document first: on any error (not JSON, a missing key, a wrong type)
  // nothing changes and the result names the place. Otherwise every category and gacha of
  // the document replaces the one of its name; names it does not hold keep theirs.
  platform::serial::Result SetDefinition(std::string_view json);

  // The weighted choice among the gacha's chests; null when none can be chosen (an
  // unknown gacha, no chests, every weight 0).
  Chest* GetRandomChest(std::string_view gachaName);

  // The drawn prizes as JSON; nothing (not "[]") for a gacha the definition does not hold.
  // A chest that draws nothing, or no chest to draw, gives "[]".
  std::optional<std::string> Launch(std::string_view gachaName);

  // Takes a payload out of every category, before launching.
  void RemoveJsonFromCategoriesPrizes(std::string_view json);

  IGachaRandom& Random() { return *_random; }

  platform::serial::Json definition;  // the last document stored
  std::map<std::string, Category, std::less<>> categories;
  std::map<std::string, std::vector<Chest>, std::less<>> gachas;

 private:
  // Draws one candidate of a slot; false when its category cannot give one.
  PrizeResult Draw(const PrizeChest& slot, const Category& category);

  std::shared_ptr<IGachaRandom> _random;
  // Reused by every launch.
  std::vector<PrizeResult> _drawn;
  std::vector<std::pair<size_t, size_t>> _accepted;  // (slot number, index in _drawn)
};

}  // namespace framework
