// The descriptions and operations of the framework's static records.
#include <charconv>

#include "framework/kernel/data/BundleModel.h"
#include "framework/kernel/data/ConfigurationStaticModel.h"
#include "framework/kernel/data/InGameStaticModel.h"
#include "framework/kernel/data/LevelingStaticModel.h"
#include "platform/serial/Serial.h"

namespace framework {

// The quoted keys are what the data is matched by, so a member can be renamed freely but its key
// must stay as the data spells it.
void InGameStaticModel::Describe(platform::serial::Fields<InGameStaticModel>& f) {
  f("id", &InGameStaticModel::id);
  f("code", &InGameStaticModel::code);
  f("resource", &InGameStaticModel::resource);
  f("amount", &InGameStaticModel::amount);
  f("result_resource", &InGameStaticModel::result_resource);
  f("amount_result", &InGameStaticModel::amount_result);
  f("gacha", &InGameStaticModel::gacha);
  f("event_name", &InGameStaticModel::event_name);
}

// The curve is private and leaves the class only as a copy, so this binding is how its values get
// in.
void LevelingStaticModel::Describe(platform::serial::Fields<LevelingStaticModel>& f) {
  f("id", &LevelingStaticModel::id);
  f("curve", &LevelingStaticModel::curve);
}

void ConfigurationStaticModel::Describe(platform::serial::Fields<ConfigurationStaticModel>& f) {
  using C = ConfigurationStaticModel;
  f("evolution_reset", &C::evolution_reset);
  f("video_ads_enabled", &C::video_ads_enabled);
  f("max_daily_video_ads", &C::max_daily_video_ads);
  f("video_ad_providers_order", &C::video_ad_providers_order);
  f("required_version", &C::required_version);
  f("max_history_messages", &C::max_history_messages);
  f("clan_creation_resource", &C::clan_creation_resource);
  f("clan_creation_resource_amount", &C::clan_creation_resource_amount);
  f("clan_creation_min_level", &C::clan_creation_min_level);
  f("clan_join_min_hours", &C::clan_join_min_hours);
  f("clan_expel_min_hours", &C::clan_expel_min_hours);
  f("clan_max_members", &C::clan_max_members);
  f("gift_resources", &C::gift_resources);
  f("gift_values", &C::gift_values);
}

void BundleModel::Describe(platform::serial::Fields<BundleModel>& f) {
  f("name", &BundleModel::name);
  f("url", &BundleModel::url);
  f("hash", &BundleModel::hash);
  f("crc", &BundleModel::crc);
  f("gameVersion", &BundleModel::gameVersion);
  f("size", &BundleModel::size);
  f("priority", &BundleModel::priority);
}

// Turns the hex text into bytes, two digits per element from the left: a text starting "0aff"
// gives 10, then 255. Any other length than 32, or a character that is not a hex digit, gives no
// value rather than a partial hash.
std::optional<BundleModel::Hash128> BundleModel::HASH() const {
  if (hash.size() != 32) return std::nullopt;
  Hash128 out{};
  for (size_t i = 0; i < out.size(); ++i) {
    const char* pair = hash.data() + 2 * i;
    auto [end, error] = std::from_chars(pair, pair + 2, out[i], 16);
    // Parsing "1g" succeeds after one digit, so the end position has to be checked as well as the
    // error.
    if (error != std::errc() || end != pair + 2) return std::nullopt;
  }
  return out;
}

// Reads the checksum as decimal text. The whole text must be digits and fit 32 bits: "4294967295"
// is accepted, while "4294967296", "12a", "-1" and an empty text give no value.
std::optional<uint32_t> BundleModel::CRC() const {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(crc.data(), crc.data() + crc.size(), value);
  if (crc.empty() || error != std::errc() || end != crc.data() + crc.size()) return std::nullopt;
  return value;
}

}  // namespace framework
