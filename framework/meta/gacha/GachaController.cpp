/*
 * Reads a gacha definition into categories and chests, then rolls prizes from them. SetDefinition
 * reads into fresh maps and merges them into the members only when no fault was found. Launch
 * chooses a chest by weight, draws its slots in order into _drawn, notes the non-duplicates in
 * _accepted, shifts quantities towards the forced total and writes the result as JSON. Slot counts
 * are lowered in the stored chests themselves, so launches affect later ones. Every roll takes
 * numbers from the one random source, so changing the order of draws changes the results for a
 * given seed.
 */
#include "framework/meta/gacha/GachaController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/RunSeed.h"
#include "platform/serial/Serial.h"

namespace framework {

using platform::serial::Json;

namespace {

// Counts all tries for one prize, the first included. The limit ends the search when every prize
// of a category has already been drawn.
constexpr int MAX_REDRAWS = 15;

// Reads the definition into fresh values, collecting every fault with its place.
class DefinitionReader {
 public:
  // Faults gather here while reading goes on, so one pass can report several of them.
  // SetDefinition must check it before using the maps.
  platform::serial::Result result;

  std::map<std::string, Category, std::less<>> ReadCategories(const Json& categories) {
    std::map<std::string, Category, std::less<>> read;
    for (const auto& [name, entries] : platform::serial::Members(categories)) {
      const std::string place = "categories." + name;
      if (!entries.is_array()) {
        Fault(place, "expected an array of prizes");
        continue;
      }
      Category category;
      category.prizes.reserve(entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        const std::string entryPlace = place + "[" + std::to_string(i) + "]";
        if (!IsObject(entries[i], entryPlace)) continue;
        std::string type, json;
        // An entry without a usable type is dropped with a fault. The payload below may be absent
        // and then stays empty, but a payload that is not text is still a fault.
        if (!Text(entries[i], "type", entryPlace, type, true)) continue;
        Text(entries[i], "json", entryPlace, json, false);
        category.prizes.emplace_back(std::move(type), std::move(json));
      }
      read[name] = std::move(category);
    }
    return read;
  }

  std::map<std::string, std::vector<Chest>, std::less<>> ReadGachas(const Json& gachas) {
    std::map<std::string, std::vector<Chest>, std::less<>> read;
    for (const auto& [name, chests] : platform::serial::Members(gachas)) {
      const std::string place = "gachas." + name;
      if (!chests.is_array()) {
        Fault(place, "expected an array of chests");
        continue;
      }
      // The name is entered before its chests are read, so an empty array makes a known gacha, for
      // which Launch answers "[]" instead of nothing.
      std::vector<Chest>& list = read[name];
      list.reserve(chests.size());
      for (size_t i = 0; i < chests.size(); ++i) {
        const std::string chestPlace = place + "[" + std::to_string(i) + "]";
        if (IsObject(chests[i], chestPlace)) list.push_back(ReadChest(chests[i], chestPlace));
      }
    }
    return read;
  }

 private:
  // Optional members that are absent keep the defaults of Chest. A chest with faults is still
  // returned, because the recorded error keeps the whole document from being stored.
  Chest ReadChest(const Json& in, const std::string& place) {
    Chest chest;
    Text(in, "id", place, chest.id, true);
    Integer(in, "weight", place, chest.weight);
    Integer(in, "force_total", place, chest.force_total);
    if (const Json* columns = Present(in, "force_total_columns")) {
      if (!columns->is_array()) {
        Fault(place + ".force_total_columns", "expected an array of slot numbers");
      } else {
        for (size_t i = 0; i < columns->size(); ++i) {
          const Json& column = (*columns)[i];
          if (column.is_null()) {
            // A null keeps its place as an empty entry, which Launch passes over when it forces
            // the total.
            chest.force_qty_columns.emplace_back();
            continue;
          }
          int32_t number = 0;
          if (ToInteger(column, place + ".force_total_columns[" + std::to_string(i) + "]", number))
            chest.force_qty_columns.emplace_back(number);
        }
      }
    }
    const Json* prizes = Present(in, "prizes");
    if (!prizes) {
      Fault(place + ".prizes", "missing");
    } else if (!prizes->is_array()) {
      Fault(place + ".prizes", "expected an array of slots");
    } else {
      chest.prizes.reserve(prizes->size());
      for (size_t i = 0; i < prizes->size(); ++i) {
        const std::string slotPlace = place + ".prizes[" + std::to_string(i) + "]";
        if (!IsObject((*prizes)[i], slotPlace)) continue;
        const Json& slotJson = (*prizes)[i];
        PrizeChest slot;
        Text(slotJson, "category", slotPlace, slot.category, true);
        Integer(slotJson, "qty", slotPlace, slot.qty);
        Text(slotJson, "force_qty", slotPlace, slot.force_qty, true);
        if (const Json* probability = Present(slotJson, "probability")) {
          if (probability->is_number())
            slot.probability = probability->get<double>();
          else
            Fault(slotPlace + ".probability", "expected a number");
        }
        if (const Json* highlight = Present(slotJson, "hightlight")) {
          if (highlight->is_boolean())
            slot.highlight = highlight->get<bool>();
          else
            Fault(slotPlace + ".hightlight", "expected true or false");
        }
        chest.prizes.push_back(std::move(slot));
      }
    }
    return chest;
  }

  void Fault(const std::string& place, const std::string& what) { result.AddError(place + ": " + what); }

  bool IsObject(const Json& value, const std::string& place) {
    if (value.is_object()) return true;
    Fault(place, "expected an object");
    return false;
  }

  // The member, or null when absent or null.
  static const Json* Present(const Json& object, std::string_view key) {
    const Json* value = platform::serial::FindMember(object, key);
    return value && !value->is_null() ? value : nullptr;
  }

  // True means the caller may go on: the text was read, or it was optional and absent. In every
  // other case a fault is recorded and out is left as it was.
  bool Text(const Json& object, std::string_view key, const std::string& place, std::string& out, bool required) {
    const Json* value = Present(object, key);
    if (!value) {
      if (required) Fault(place + "." + std::string(key), "missing");
      return !required;
    }
    if (!value->is_string()) {
      Fault(place + "." + std::string(key), "expected text");
      return false;
    }
    out = value->get<std::string>();
    return true;
  }

  void Integer(const Json& object, std::string_view key, const std::string& place, int32_t& out) {
    if (const Json* value = Present(object, key)) ToInteger(*value, place + "." + std::string(key), out);
  }

  bool ToInteger(const Json& value, const std::string& place, int32_t& out) {
    if (value.is_number_integer()) {
      // Unsigned values are compared as unsigned, since 18446744073709551615 read as a signed
      // 64-bit number would become -1 and pass the range check.
      const bool fits = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                            : value.get<int64_t>() >= std::numeric_limits<int32_t>::lowest() &&
                                  value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (!fits) {
        Fault(place, "out of the 32-bit range");
        return false;
      }
      out = static_cast<int32_t>(value.get<int64_t>());
      return true;
    }
    if (value.is_number_float()) {
      const double rounded = platform::math::RoundHalfEven(value.get<double>());
      // The range is tested before the cast, which is undefined for a double that does not fit.
      // The negated form also refuses NaN, for which both comparisons are false. In range, 2.5
      // gives 2 and 3.5 gives 4.
      if (!(rounded >= std::numeric_limits<int32_t>::lowest() && rounded <= std::numeric_limits<int32_t>::max())) {
        Fault(place, "out of the 32-bit range");
        return false;
      }
      out = static_cast<int32_t>(rounded);
      return true;
    }
    Fault(place, "expected an integer");
    return false;
  }
};

}  // namespace

// A stream of its own, seeded from the run's seed: gameplay's stream is left untouched.
GachaController::GachaController() : GachaController(std::make_shared<SeededGachaRandom>(platform::RunSeed())) {}

GachaController::GachaController(std::shared_ptr<IGachaRandom> random) : _random(std::move(random)) {
  // Later code uses the source without a null check, so a null argument is replaced here.
  if (!_random) _random = std::make_shared<SeededGachaRandom>();
}

platform::serial::Result GachaController::SetDefinition(std::string_view json) {
  Json document;
  if (auto parsed = platform::serial::ParseText(json, document); !parsed) {
    platform::serial::Result result;
    result.AddError("the gacha definition is not JSON: " + parsed.error());
    return result;
  }
  DefinitionReader reader;
  if (!document.is_object()) {
    reader.result.AddError("the gacha definition: expected an object");
    return std::move(reader.result);
  }
  const Json* categoriesJson = platform::serial::FindMember(document, "categories");
  const Json* gachasJson = platform::serial::FindMember(document, "gachas");
  if (!categoriesJson) reader.result.AddError("categories: missing");
  else if (!categoriesJson->is_object()) reader.result.AddError("categories: expected an object");
  if (!gachasJson) reader.result.AddError("gachas: missing");
  else if (!gachasJson->is_object()) reader.result.AddError("gachas: expected an object");
  // Both pointers are dereferenced below, so a missing or mistyped section has to end the reading
  // here.
  if (!reader.result) return std::move(reader.result);

  auto newCategories = reader.ReadCategories(*categoriesJson);
  auto newGachas = reader.ReadGachas(*gachasJson);
  // Last exit before the members change; faults from categories and gachas are reported together.
  if (!reader.result) return std::move(reader.result);

  for (auto& [name, category] : newCategories) categories.insert_or_assign(name, std::move(category));
  // Replacing a gacha restores its slot counts and invalidates Chest pointers obtained from its
  // old list.
  for (auto& [name, chests] : newGachas) gachas.insert_or_assign(name, std::move(chests));
  definition = std::move(document);
  return {};
}

namespace {

// Uniform in [0, total). A total past the 32-bit range takes two draws, of its high part
// and of 30 low bits, drawn again while the pair lands past the total.
int64_t Roll(IGachaRandom& random, int64_t total) {
  if (total <= std::numeric_limits<int32_t>::max()) return random.Next(static_cast<int32_t>(total));
  constexpr int64_t LOW = int64_t{1} << 30;
  // Rounds up, so the pairs cover the whole range. For a total of 3000000000 this gives 3, the
  // pairs span 0 to 3221225471, and those from 3000000000 on are drawn again.
  const auto highs = static_cast<int32_t>((total + LOW - 1) / LOW);
  int64_t roll = 0;
  // Each pair lands inside at least half the time; the bound only stops a scripted stream.
  for (int attempt = 0; attempt < 64; ++attempt) {
    roll = static_cast<int64_t>(random.Next(highs)) * LOW + random.Next(static_cast<int32_t>(LOW));
    if (roll < total) return roll;
  }
  return roll % total;
}

}  // namespace

Chest* GachaController::GetRandomChest(std::string_view gachaName) {
  auto found = gachas.find(gachaName);
  if (found == gachas.end()) return nullptr;
  int64_t total = 0;
  // A negative weight counts as 0, here and in the walk below; the two must agree or the roll
  // would not match the running sums. The 64-bit sum keeps many large weights from overflowing.
  for (const Chest& chest : found->second) total += std::max(0, chest.weight);
  const int64_t roll = Roll(*_random, total);
  int64_t running = 0;
  for (Chest& chest : found->second) {
    running += std::max(0, chest.weight);
    // With weights 1, 0 and 3 the total is 4: roll 0 takes the first chest, rolls 1 to 3 the
    // third. The strict comparison keeps a chest of weight 0 from being chosen.
    if (roll < running) return &chest;
  }
  return nullptr;
}

PrizeResult GachaController::Draw(const PrizeChest& slot, const Category& category) {
  PrizeResult prize;
  // The entry is used without a null check, so the category must hold prizes; Launch skips empty
  // ones before it calls this.
  const PrizeCategory* entry = category.GetRandomPrize(*_random);
  prize.type = entry->type;
  prize.json = entry->DrawJson(*_random);
  prize.highlight = slot.highlight;
  prize.value = slot.GetFinalQuantity(*_random);
  prize.min = slot.GetMin();
  prize.max = slot.GetMax();
  return prize;
}

std::optional<std::string> GachaController::Launch(std::string_view gachaName) {
  if (gachas.find(gachaName) == gachas.end()) return std::nullopt;
  _drawn.clear();
  _accepted.clear();
  Chest* chest = GetRandomChest(gachaName);
  if (chest) {
    // Slots are numbered from 1 because the forced columns name them that way: column 2 means
    // prizes[1].
    for (size_t k = 1; k <= chest->prizes.size(); ++k) {
      PrizeChest& slot = chest->prizes[k - 1];
      if (slot.qty <= 0) continue;
      auto category = categories.find(slot.category);
      if (category == categories.end() || category->second.prizes.empty()) {
        platform::Log::Warning("#Gacha# slot " + std::to_string(k) + " of chest \"" + chest->id + "\" names " +
                               (category == categories.end() ? "the unknown" : "the empty") + " category \"" +
                               slot.category + "\"; it gives nothing");
        continue;
      }
      while (slot.qty > 0) {
        // A probability of 0.25 passes for rolls 0 to 2499. The first miss ends the slot for this
        // launch, and its remaining count stays for a later one.
        if (static_cast<double>(_random->Next(10000)) >= slot.probability * 10000) break;
        PrizeResult candidate;
        bool unique = false;
        for (int tries = 0; tries < MAX_REDRAWS && !unique; ++tries) {
          candidate = Draw(slot, category->second);
          unique = true;
          // Compares with everything drawn in this launch, from earlier slots too. Type and
          // payload decide; a different quantity does not make a prize unique.
          for (const PrizeResult& earlier : _drawn)
            if (earlier.type == candidate.type && earlier.json == candidate.json) {
              unique = false;
              break;
            }
        }
        // The index is taken before the push below, so it points at this candidate. One that is
        // still a duplicate after the last try is given out all the same, but stays out of the
        // forced total.
        if (unique) _accepted.emplace_back(k, _drawn.size());
        _drawn.push_back(std::move(candidate));
        --slot.qty;
      }
    }

    if (chest->force_total > 0) {
      // Each column's prizes, the most recently accepted first.
      auto forEachForced = [&](auto&& visit) {
        for (const std::optional<int32_t>& column : chest->force_qty_columns) {
          if (!column) continue;
          for (auto it = _accepted.rbegin(); it != _accepted.rend(); ++it)
            if (static_cast<int64_t>(it->first) == *column && !visit(_drawn[it->second])) return;
        }
      };
      int64_t sum = 0;
      forEachForced([&](PrizeResult& prize) {
        sum += prize.value;
        return true;
      });
      int64_t diff = chest->force_total - sum;
      if (diff != 0) {
        forEachForced([&](PrizeResult& prize) {
          // Each prize takes as much of the difference as its bounds allow and passes on the rest.
          // With a total of 100, a latest prize of 30 (max 50) and an earlier one of 40 (max 60),
          // diff is 30: the first becomes 50, the second takes the remaining 10 and becomes 50. If
          // the bounds run out, the total is not reached.
          const int64_t target = prize.value + diff;
          const int64_t value = diff < 0 ? std::max<int64_t>(target, prize.min) : std::min<int64_t>(target, prize.max);
          diff = target - value;
          prize.value = static_cast<int32_t>(value);
          return diff != 0;
        });
      }
    }
  }

  // Written only after the adjustment, so the values are final; duplicates are included.
  Json out = Json::array();
  for (const PrizeResult& prize : _drawn) {
    Json& item = out.emplace_back(Json::object());
    platform::serial::AppendMember(item, "min", prize.min);
    platform::serial::AppendMember(item, "max", prize.max);
    platform::serial::AppendMember(item, "json", prize.json);
    platform::serial::AppendMember(item, "highlight", prize.highlight);
    platform::serial::AppendMember(item, "value", prize.value);
    platform::serial::AppendMember(item, "type", prize.type);
  }
  return platform::serial::ToText(out);
}

void GachaController::RemoveJsonFromCategoriesPrizes(std::string_view json) {
  // Changes the categories as read, not the stored definition; a category that SetDefinition
  // stores again comes back as its document gives it.
  for (auto& [name, category] : categories) category.RemoveJsonFromPrizes(json);
}

}  // namespace framework
