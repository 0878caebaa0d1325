#pragma once
// Chests, gacha spins and the prizes a gacha, chest or inbox reward gives.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace framework {

// A UTC instant of the server's records, written as "yyyy-MM-ddTHH:mm:ssZ". Reads that
// form (with or without fractions and "Z", or with a "+hh:mm" offset) and Unix seconds.
struct UtcTime {
  std::chrono::sys_seconds value{};
  int64_t UnixSeconds() const { return value.time_since_epoch().count(); }
  static UtcTime FromUnixSeconds(int64_t seconds) { return {std::chrono::sys_seconds(std::chrono::seconds(seconds))}; }
  auto operator<=>(const UtcTime&) const = default;
  static void ReadJson(const platform::serial::Json& in, UtcTime& out, platform::serial::ReadContext& context);
  static void WriteJson(const UtcTime& in, platform::serial::Json& out, platform::serial::WriteContext& context);
};

struct ChestStaticModel {
  virtual ~ChestStaticModel() = default;
  std::string id;
  std::string gacha;  // the server gacha it draws from
  int32_t time_to_open = 0;  // seconds
  std::string icon;
  std::string name;
  static void Describe(platform::serial::Fields<ChestStaticModel>& f);
};

struct ChestDynamicModel {
  virtual ~ChestDynamicModel() = default;
  std::string id;
  std::string templateId;
  std::string arena;
  bool isOpening = false;
  UtcTime startOpenTime;
  UtcTime finishOpenTime;
  static void Describe(platform::serial::Fields<ChestDynamicModel>& f);
};

struct GachaSpinStaticModel {
  virtual ~GachaSpinStaticModel() = default;
  std::string id;
  bool active = false;
  bool show_timer = false;
  std::string store_location;
  bool store_highlighted = false;
  UtcTime start_date;
  UtcTime end_date;
  int32_t free_every_minutes = 0;
  std::string gacha;
  std::string resource;  // what a spin costs
  int32_t amount = 0;
  static void Describe(platform::serial::Fields<GachaSpinStaticModel>& f);
};

enum class GachaType : int32_t { NONE = 0, RESOURCES = 1, ITEMS = 2, CHARACTERS = 3, SKINS = 4 };
PLATFORM_SERIAL_ENUM_NAMES(GachaType, NONE, RESOURCES, ITEMS, CHARACTERS, SKINS)

// One prize of a reply.
struct GachaPrizesModel {
  GachaPrizesModel() = default;
  GachaPrizesModel(std::string type, std::string json, int32_t value, bool highlight,
                   std::vector<std::string> items_created, std::vector<std::string> characters_created,
                   int32_t extraValue, int32_t extraGems)
      : type(std::move(type)), json(std::move(json)), value(value), highlight(highlight),
        items_created(std::move(items_created)), characters_created(std::move(characters_created)),
        extraValue(extraValue), extraGems(extraGems) {}
  virtual ~GachaPrizesModel() = default;
  std::string type;  // a gacha type name
  std::string json;  // the asset or resource the prize names
  int32_t value = 0;
  bool highlight = false;
  std::vector<std::string> items_created;
  std::vector<std::string> characters_created;
  int32_t extraValue = 0;
  int32_t extraGems = 0;

  // `type` as a GachaType: the text itself, then upper-cased, then lower-cased; NONE
  // when none matches.
  GachaType Type() const;
  void SetType(GachaType value);

  static void Describe(platform::serial::Fields<GachaPrizesModel>& f);
};

}  // namespace framework
