// Populating JSON text into existing objects against plain nlohmann::ordered_json::parse
// of the same text. The figure is the ratio (counter "ratio" = populate time / parse
// time): a realistic nested record of about 100 KB, and one object of 4,000 keys
// populated into a std::map<std::string, int> member, where the stock parser's linear
// key lookup makes plain parsing quadratic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/Serial.h"

namespace bench_serial {

enum class eBooster { MAGNET, COMPASS, HOURGLASS, SPEED_BOOST, SHIELD, LEVEL_UP };
// The names are tied to the enum by this list, so a new booster has to be added here as well.
// LEVEL_UP should stay last, as MakeRecord uses it as its loop bound.
PLATFORM_SERIAL_ENUM_NAMES(eBooster, MAGNET, COMPASS, HOURGLASS, SPEED_BOOST, SHIELD, LEVEL_UP)

enum class eQuestState { LOCKED, ACTIVE, DONE, CLAIMED };

}  // namespace bench_serial

namespace {

namespace serial = platform::serial;
using bench_serial::eBooster;
using bench_serial::eQuestState;
using serial::Fields;

// Mixes strings, numbers, a vector, a Vec3, a map and a bool, so one record exercises many kinds
// of field.
struct Building {
  std::string id;
  int level = 1;
  std::vector<int> slots;
  platform::Vec3 position{0, 0, 0};
  std::map<std::string, int> resources;
  bool active = true;
  double progress = 0;
  long long end_ticks = 0;
  // Pairs each JSON key with a member. WriteText makes the benchmark's text from this list and
  // PopulateText reads it back through the same list, so a change here alters both the input and
  // the work measured.
  static void Describe(Fields<Building>& f) {
    f("id", &Building::id);
    f("level", &Building::level);
    f("slots", &Building::slots);
    f("position", &Building::position);
    f("resources", &Building::resources);
    f("active", &Building::active);
    f("progress", &Building::progress);
    f("end_ticks", &Building::end_ticks);
  }
};

struct Quest {
  std::string id;
  int progress = 0;
  int target = 10;
  std::vector<std::string> rewards;
  eQuestState state = eQuestState::LOCKED;
  static void Describe(Fields<Quest>& f) {
    f("id", &Quest::id);
    f("progress", &Quest::progress);
    f("target", &Quest::target);
    f("rewards", &Quest::rewards);
    f("state", &Quest::state);
  }
};

// MakeRecord fills this as an aggregate, by position, so reordering the members would put values
// in the wrong places or stop it compiling.
struct Player {
  std::string id_user;
  std::string nick;
  int coins = 2000;
  int gems = 0;
  int level = 1;
  long long created_ticks = 0;
  std::map<eBooster, int> boosters;
  static void Describe(Fields<Player>& f) {
    f("id_user", &Player::id_user);
    f("nick", &Player::nick);
    f("coins", &Player::coins);
    f("gems", &Player::gems);
    f("level", &Player::level);
    f("created_ticks", &Player::created_ticks);
    f("boosters", &Player::boosters);
  }
};

struct DynamicData {
  Player player;
  std::map<std::string, Building> buildings;
  std::vector<Quest> quests;
  std::vector<int> history;
  std::unordered_map<std::string, std::string> variables;
  static void Describe(Fields<DynamicData>& f) {
    f("player", &DynamicData::player);
    f("buildings", &DynamicData::buildings);
    f("quests", &DynamicData::quests);
    f("history", &DynamicData::history);
    f("variables", &DynamicData::variables);
  }
};

// Values come from the loop indexes, with no randomness, so the content is the same on every run.
// Building 5, for instance, has level 6, slots 35 to 40, position (7.5, 0.25, -3.75) and 15 wood.
DynamicData MakeRecord() {
  DynamicData d;
  d.player = {"u-5f3a9c", "Snake Charmer", 123456, 78, 9, 638400000000000000LL, {}};
  // Counts from 0 to LEVEL_UP inclusive, which gives six boosters holding 3 to 8. This needs the
  // enum values to run on without gaps.
  for (int k = 0; k <= static_cast<int>(eBooster::LEVEL_UP); ++k) d.player.boosters[static_cast<eBooster>(k)] = 3 + k;
  for (int i = 0; i < 300; ++i) {
    Building b;
    b.id = "building_" + std::to_string(i);
    b.level = 1 + i % 12;
    for (int s = 0; s < 6; ++s) b.slots.push_back(i * 7 + s);
    b.position = {i * 1.5f, 0.25f * (i % 4), -i * 0.75f};
    b.resources = {{"wood", i * 3}, {"stone", i * 2}, {"gold", i}};
    b.active = i % 3 != 0;
    b.progress = i / 300.0;
    b.end_ticks = 638400000000000000LL + i * 10000000LL;
    // std::move is just a cast here. The map's pair builds its key first, copying b.id, and then
    // moves the building, so the id is still intact when the key is made.
    d.buildings.emplace(b.id, std::move(b));
  }
  for (int i = 0; i < 220; ++i) {
    Quest q;
    q.id = "quest_" + std::to_string(i);
    q.progress = i % 10;
    q.rewards = {"coins_" + std::to_string(i * 10), "booster_MAGNET"};
    // The remainder stays within 0 to 3, the four declared states; quest 7 gets 3, CLAIMED.
    q.state = static_cast<eQuestState>(i % 4);
    d.quests.push_back(std::move(q));
  }
  for (int i = 0; i < 800; ++i) d.history.push_back(i * 37 % 1000);
  // Held in an unordered_map, so the order of these entries is not fixed by the order of
  // insertion.
  for (int i = 0; i < 120; ++i) d.variables["var_" + std::to_string(i)] = "value of variable " + std::to_string(i);
  return d;
}

struct BigMap {
  // Sorted as text and not by number, so key_10 comes before key_2.
  std::map<std::string, int> values;
  static void Describe(Fields<BigMap>& f) { f("values", &BigMap::values); }
};

std::string MakeBigMapText(int keys) {
  BigMap m;
  for (int i = 0; i < keys; ++i) m.values["key_" + std::to_string(i)] = i;
  return serial::WriteText(m);
}

const std::string& RecordText() {
  // Built on the first call and kept until the program ends, so the benchmarks of the record share
  // one text and may hold a reference to it. The wrappers call this before the timed loop starts,
  // which keeps the building out of the figures.
  static const std::string text = serial::WriteText(MakeRecord());
  return text;
}

const std::string& BigMapText() {
  static const std::string text = MakeBigMapText(4000);
  return text;
}

using Clock = std::chrono::steady_clock;

// Times both ways of reading the same text in turn within one iteration, so a change in machine
// load falls on both. The benchmark's own time covers the pair; the counters hold the separate
// figures.
template <class Target>
void PopulateVsParse(benchmark::State& state, const std::string& text) {
  Target target{};
  // This first population proves that the text fits the type and fills the target, so the timed
  // ones work on an object that already has its entries. On failure SkipWithError keeps the loop
  // from running.
  if (!serial::PopulateText(target, text).ok()) state.SkipWithError("population failed");
  double populateSeconds = 0;
  double parseSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // The result and the parsed tree below live to the end of the loop body, past t2, so
    // destroying them falls outside both spans.
    serial::Result result = serial::PopulateText(target, text);
    benchmark::DoNotOptimize(result);
    const auto t1 = Clock::now();
    serial::Json parsed = serial::Json::parse(text);
    benchmark::DoNotOptimize(parsed);
    const auto t2 = Clock::now();
    populateSeconds += std::chrono::duration<double>(t1 - t0).count();
    parseSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["populate_us"] = populateSeconds / n * 1e6;
  state.counters["parse_us"] = parseSeconds / n * 1e6;
  // Below 1 populating is the faster: 300 us against 400 us gives 0.75. With no parse time
  // measured the ratio is set to 0 instead of dividing by zero.
  state.counters["ratio"] = parseSeconds > 0 ? populateSeconds / parseSeconds : 0;
}

void BM_Record_PopulateVsParse(benchmark::State& state) { PopulateVsParse<DynamicData>(state, RecordText()); }
void BM_BigMap_PopulateVsParse(benchmark::State& state) { PopulateVsParse<BigMap>(state, BigMapText()); }

template <class Target>
void Populate(benchmark::State& state, const std::string& text) {
  // One target serves the whole run, so the first iteration meets an empty object and later ones
  // an object already filled.
  Target target{};
  for (auto _ : state) {
    serial::Result result = serial::PopulateText(target, text);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The tree is built and freed inside the timed body, so this figure includes its destruction,
// unlike parse_us in PopulateVsParse.
void ParseOrderedJson(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    serial::Json parsed = serial::Json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Reads into a Json through an out parameter and reports through a Result, on the same text as
// ParseOrderedJson, so the two rates can be set side by side.
void ParseLinear(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    serial::Json parsed;
    serial::Result result = serial::ParseText(text, parsed);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <class Target>
void Write(benchmark::State& state, const std::string& text) {
  Target target{};
  // The target must be filled first, or the loop would time the writing of an empty default
  // object.
  if (!serial::PopulateText(target, text).ok()) state.SkipWithError("population failed");
  for (auto _ : state) {
    std::string written = serial::WriteText(target);
    benchmark::DoNotOptimize(written);
  }
  // Counts the bytes of the source text, not of the written string, which puts the rate on the
  // same base as the reading benchmarks.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Record_Populate(benchmark::State& state) { Populate<DynamicData>(state, RecordText()); }
void BM_Record_OrderedJsonParse(benchmark::State& state) { ParseOrderedJson(state, RecordText()); }
void BM_Record_LinearParse(benchmark::State& state) { ParseLinear(state, RecordText()); }
void BM_Record_Write(benchmark::State& state) { Write<DynamicData>(state, RecordText()); }
void BM_BigMap_Populate(benchmark::State& state) { Populate<BigMap>(state, BigMapText()); }
void BM_BigMap_OrderedJsonParse(benchmark::State& state) { ParseOrderedJson(state, BigMapText()); }
void BM_BigMap_LinearParse(benchmark::State& state) { ParseLinear(state, BigMapText()); }
void BM_BigMap_Write(benchmark::State& state) { Write<BigMap>(state, BigMapText()); }

BENCHMARK(BM_Record_PopulateVsParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_Populate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_OrderedJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_LinearParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigMap_PopulateVsParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigMap_Populate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigMap_OrderedJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigMap_LinearParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigMap_Write)->Unit(benchmark::kMicrosecond);

}  // namespace
