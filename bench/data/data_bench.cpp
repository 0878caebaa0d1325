// The static model filled from a login reply's game data of realistic size (about 3,600
// records of eight kinds, several maps of 500 to 1,000 ids), against plain parsing of the
// same text: nlohmann's ordered_json (the project's JSON type, whose stock parser looks
// keys up linearly) and nlohmann's std::map-based json. Counters "ratio_ordered" and
// "ratio_map" are population time over parse time; the goal is ratio_map <= 1.5.
//
// The bundle cipher: CryptUtils::Encrypt and Decrypt of a 100 KB text (AES-256-CBC with
// PKCS7, then Base64) against the same work done with OpenSSL's EVP calls directly;
// counter "ratio" is ours over raw.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/util/CryptUtils.h"
#include "platform/core/Log.h"
#include "platform/serial/Serial.h"
#include "platform/system/Preferences.h"

namespace {

namespace serial = platform::serial;
using Clock = std::chrono::steady_clock;

// Builds the reply as text by appending one object per kind to s. The eight counts add up to 3,600
// records, and the config object closes the text.
std::string GameDataText() {
  std::string s = R"({"gameDataBundle": {"bundleName": "gamedata", "crc": "x"}, "gameData": {)";
  // Writes one kind as an object keyed by id, where record(id, i) returns the JSON of a single
  // record. The ids are the kind's name and the index, such as items_0 to items_999, so they are
  // unique within a kind.
  auto map = [&s](const char* name, int count, auto record) {
    s += std::string("\"") + name + "\": {";
    for (int i = 0; i < count; ++i) {
      if (i) s += ',';
      const std::string id = std::string(name) + "_" + std::to_string(i);
      s += "\"" + id + "\": " + record(id, i);
    }
    // Leaves a comma after each kind, so something must follow the last call; the config object
    // below does.
    s += "},";
  };
  map("inApps", 800, [](const std::string& id, int i) {
    // The index varies the numbers: record 120 gets a pseudoprice of 120 % 50 = 20 and an amount1
    // of 1200.
    return R"({"id": ")" + id + R"(", "pseudoprice": )" + std::to_string(i % 50) + R"(, "code": "C)" +
           std::to_string(i) + R"(", "sku": "com.snake.)" + id + R"(", "resource1": "coins", "amount1": )" +
           std::to_string(i * 10) + R"(, "resource2": "gems", "amount2": 5, "resource3": "-", "amount3": 0,
               "gacha": "", "event_name": "buy_)" + id + R"(", "show_in_shop": true, "fill_warehouses": ["coins", "gems"]})";
  });
  map("inGames", 400, [](const std::string& id, int i) {
    return R"({"id": ")" + id + R"(", "code": "G", "resource": "coins", "amount": )" + std::to_string(i) +
           R"(, "result_resource": "lives", "amount_result": 1, "gacha": "", "event_name": "e"})";
  });
  map("resources", 60, [](const std::string& id, int i) {
    // Only record 3 is premium, so the 60 resources hold exactly one.
    return R"({"id": ")" + id + R"(", "resource": ")" + id + R"(", "is_worker": false, "initial": 10, "premium": )" +
           (i == 3 ? "true" : "false") + R"(, "is_primary": false, "interpolate_conversion": true,
               "premium_conversion_range": [60, 600, 3600], "premium_conversion_value": [1, 5, 20], "icon": "icon_)" +
           id + R"(", "min_warehouse_capacity": 100})";
  });
  map("buildings", 600, [](const std::string& id, int) {
    return R"({"id": ")" + id + R"(", "name": "Building", "width": 2, "height": 3, "category": "farm",
               "worker_required": "worker", "build_resource_1": ["coins", "coins", "coins", "coins"],
               "build_cost_1": [10, 20, 40, 80], "build_resource_2": ["wood", "wood", "wood", "wood"],
               "build_cost_2": [5, 10, 20, 40], "build_duration": [0, 60, 600, 3600], "experience_reward": [1, 2, 3, 4],
               "max_per_main_building_level": [1, 2, 3, 4], "resource_produced": ["coins", "coins", "coins", "coins"],
               "resource_production": [10, 20, 30, 40], "resource_storage": [100, 200, 300, 400],
               "boost_cost": [1, 2, 3, 4], "boost_duration": 300, "boost_factor": 2.5, "produce_when_full": false})";
  });
  map("items", 1000, [](const std::string& id, int) { return R"({"id": ")" + id + R"(", "name": "Item", "rarity": 2})"; });
  map("characters", 300, [](const std::string& id, int) { return R"({"id": ")" + id + R"(", "class": "mage"})"; });
  map("quests", 400, [](const std::string& id, int) { return R"({"id": ")" + id + R"(", "target": 10})"; });
  map("leveling", 40, [](const std::string& id, int) {
    std::string curve;
    // to_string writes a double with six decimals, so k = 2 gives 42.000000 and k = 49 gives
    // 25210.500000. These long numbers add number parsing to the load.
    for (int k = 0; k < 50; ++k) curve += (k ? ", " : "") + std::to_string(k * k * 10.5);
    return R"({"id": ")" + id + R"(", "curve": [)" + curve + "]}";
  });
  // The four closing braces end the inner config, the outer config, gameData and the whole reply,
  // in that order.
  s += R"("config": {"config": {"video_ads_enabled": true, "max_daily_video_ads": 20, "video_ad_providers_order": ["a", "b"]}}}})";
  return s;
}

// Built on the first call and shared from then on, so the benchmarks here parse the very same
// bytes.
const std::string& Text() {
  static const std::string text = GameDataText();
  return text;
}

// Population as the login does it: parse the reply, fill the model through its member.
bool PopulateModel(framework::GameStaticModel<>& model, const std::string& text) {
  serial::Json parsed;
  // Returns false both for text that does not parse and, below, for any error the context counted
  // while the model was filled.
  if (!serial::ParseText(text, parsed).ok()) return false;
  serial::ReadContext context;
  framework::StaticModelTarget target(model);
  target.PopulateGameData(parsed, context);
  return context.ErrorCount() == 0;
}

// Times population and the two plain parses side by side within each iteration, so a change in the
// machine's speed falls on all three and mostly cancels out of the ratios.
void BM_GameData_PopulateVsParse(benchmark::State& state) {
  framework::GameStaticModel<> model;
  // This untimed first fill checks the data and builds the text, so the timed fills start from a
  // model that has been filled once already.
  if (!PopulateModel(model, Text())) state.SkipWithError("population failed");
  double populate = 0, ordered = 0, map = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(PopulateModel(model, Text()));
    const auto t1 = Clock::now();
    // The parsed values live until the end of the loop body, so freeing them falls after t3 and in
    // neither parse time. PopulateModel frees its own parsed tree before it returns, so that cost
    // is part of the population time.
    serial::Json parsedOrdered = serial::Json::parse(Text());
    benchmark::DoNotOptimize(parsedOrdered);
    const auto t2 = Clock::now();
    nlohmann::json parsedMap = nlohmann::json::parse(Text());
    benchmark::DoNotOptimize(parsedMap);
    const auto t3 = Clock::now();
    populate += std::chrono::duration<double>(t1 - t0).count();
    ordered += std::chrono::duration<double>(t2 - t1).count();
    map += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(Text().size());
  // The final 1 stands for the config object, which is not in any of the maps.
  state.counters["records"] = static_cast<double>(model.InApps().size() + model.InGames().size() +
                                                  model.Resources().size() + model.Buildings().size() +
                                                  model.Items().size() + model.Characters().size() +
                                                  model.Quests().size() + model.Levelings().size() + 1);
  // Turns total seconds into microseconds per iteration: 2 s over 100 iterations gives 2 / 100 *
  // 1e6 = 20,000.
  state.counters["populate_us"] = populate / n * 1e6;
  state.counters["ordered_parse_us"] = ordered / n * 1e6;
  state.counters["map_parse_us"] = map / n * 1e6;
  // The ratios stay 0 if no time was gathered, which avoids a division by zero.
  state.counters["ratio_ordered"] = ordered > 0 ? populate / ordered : 0;
  state.counters["ratio_map"] = map > 0 ? populate / map : 0;
}

// Population alone, with the loop timed by the library and reported as bytes of reply text per
// second, so it compares directly with the plain parse below.
void BM_GameData_Populate(benchmark::State& state) {
  framework::GameStaticModel<> model;
  for (auto _ : state) benchmark::DoNotOptimize(PopulateModel(model, Text()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_GameData_MapJsonParse(benchmark::State& state) {
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(Text());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

// ---- the bundle cipher ----

constexpr std::string_view KEY = "0123456789abcdef0123456789abcdef";  // a bench key, not the product's
// The OpenSSL calls take bare pointers and read 32 key bytes and 16 IV bytes for this cipher, so
// the lengths of these two constants must not shrink.
constexpr std::string_view IV = "abcdef9876543210";

// Exactly 102,400 bytes: the loop overshoots by part of a record and resize cuts it back. As that
// is a multiple of the 16-byte block, PKCS7 adds a full block of padding.
const std::string& Plain() {
  static const std::string text = [] {
    std::string t;
    while (t.size() < 100 * 1024) t += R"({"id": "record", "value": 12345, "text": "some game data"},)";
    t.resize(100 * 1024);
    return t;
  }();
  return text;
}

// The reference for encryption: one pass of AES, then Base64. For Plain() the sizes go from
// 102,400 to 102,416 with padding, then to 136,556 characters.
std::string RawEncrypt(const std::string& plain) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Padding adds between 1 and 16 bytes, so 16 extra is enough for any input.
  std::string sealed(plain.size() + 16, '\0');
  int length = 0, final = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(KEY.data()),
                     reinterpret_cast<const unsigned char*>(IV.data()));
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(sealed.data()), &length,
                    reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  // Writes the padded last block right behind what Update produced, hence the offset; the two
  // lengths together give the sealed size.
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(sealed.data()) + length, &final);
  EVP_CIPHER_CTX_free(ctx);
  sealed.resize(static_cast<size_t>(length + final));
  // Base64 turns each started group of 3 bytes into 4 characters. EVP_EncodeBlock also writes a
  // closing NUL, which lands on the string's own terminator.
  std::string text(4 * ((sealed.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(sealed.data()),
                  static_cast<int>(sealed.size()));
  return text;
}

std::string RawDecrypt(const std::string& text) {
  std::string sealed(text.size() / 4 * 3, '\0');
  int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(sealed.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock counts '=' padding as decoded zero bytes, so they have to be taken off. For
  // Plain() it reports 102,417 bytes, one '=' ends the text, and 102,416 remain, a whole number of
  // blocks as CBC needs.
  size_t padding = text.size() >= 2 ? (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=') : 0;
  sealed.resize(static_cast<size_t>(decoded) - padding);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string plain(sealed.size(), '\0');
  int length = 0, final = 0;
  EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(KEY.data()),
                     reinterpret_cast<const unsigned char*>(IV.data()));
  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &length,
                    reinterpret_cast<const unsigned char*>(sealed.data()), static_cast<int>(sealed.size()));
  // Update holds back the last block because it may be padding; Final checks it and gives out only
  // the real bytes. Here that block is all padding, so final is 0.
  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + length, &final);
  EVP_CIPHER_CTX_free(ctx);
  plain.resize(static_cast<size_t>(length + final));
  return plain;
}

// Runs both versions once per iteration and sums their times separately. The library's own loop
// time covers the two together, so the ours_us, raw_us and ratio counters are the ones that tell
// them apart.
template <class Ours, class Raw>
void OursVsRaw(benchmark::State& state, Ours ours, Raw raw) {
  double oursSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ours());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(raw());
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / n * 1e6;
  state.counters["raw_us"] = rawSeconds / n * 1e6;
  state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Plain().size()));
}

void BM_Crypt_Encrypt100KB(benchmark::State& state) {
  // Same key, IV and padding must give the same text, so a mismatch means the two do different
  // work and the comparison is skipped.
  if (framework::CryptUtils::Encrypt(Plain(), KEY, IV) != RawEncrypt(Plain())) state.SkipWithError("texts differ");
  OursVsRaw(state, [] { return framework::CryptUtils::Encrypt(Plain(), KEY, IV); }, [] { return RawEncrypt(Plain()); });
}

void BM_Crypt_Decrypt100KB(benchmark::State& state) {
  // Both sides decrypt this one text, sealed by the raw version. The lambdas hold it by reference,
  // which works because OursVsRaw is done with them before this function returns.
  const std::string sealed = RawEncrypt(Plain());
  if (framework::CryptUtils::Decrypt(sealed, KEY, IV) != Plain() || RawDecrypt(sealed) != Plain())
    state.SkipWithError("texts differ");
  OursVsRaw(state, [&] { return framework::CryptUtils::Decrypt(sealed, KEY, IV); }, [&] { return RawDecrypt(sealed); });
}

BENCHMARK(BM_GameData_PopulateVsParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameData_Populate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameData_MapJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crypt_Encrypt100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crypt_Decrypt100KB)->Unit(benchmark::kMicrosecond);

}  // namespace
