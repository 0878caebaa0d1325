/*
 * Describes chest, gacha spin and prize records to the serializer and converts their dates and
 * prize types. UtcTime brings its own reader and writer because its JSON form is a text or a
 * number rather than an object with keys. A date that cannot be read is reported to the context
 * and leaves the target time as it was.
 */
#include "framework/records/ChestRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/serial/Serial.h"

namespace framework {

void UtcTime::ReadJson(const platform::serial::Json& in, UtcTime& out, platform::serial::ReadContext& context) {
  using namespace std::chrono;
  if (in.is_number_integer()) {
    out = FromUnixSeconds(in.get<int64_t>());
    return;
  }
  if (!in.is_string()) {
    context.Error("expected a date and time");
    return;
  }
  const std::string& text = in.get_ref<const std::string&>();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
  // %n stores the number of characters read and is not counted in the result, so 6 means that all
  // the date and time parts were found. consumed then marks where a fraction or zone may begin: 19
  // for 2024-01-01T00:30:00.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) {
    context.Error("expected a date and time as yyyy-MM-ddTHH:mm:ss, not '" + text + "'");
    return;
  }
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // sscanf limits the digits, not the values, so 2023-02-30 gets this far and fails ok(). Second
  // 60 is let through, as in a leap second, and the sum at the end carries it into the next
  // minute.
  if (!date.ok() || h > 23 || mi > 59 || s > 60) {
    context.Error("no such date and time: '" + text + "'");
    return;
  }
  std::size_t at = static_cast<std::size_t>(consumed);
  // Fraction digits are dropped, not rounded, so .999 adds nothing; the loop only moves at on to
  // the zone.
  if (at < text.size() && text[at] == '.')
    for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    }
  // Stays 0 when no signed offset follows, so a text ending in Z or without a zone is read as UTC.
  int64_t offset = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int oh = 0, om = 0;
    if (std::sscanf(text.c_str() + at + 1, "%2d:%2d", &oh, &om) != 2) {
      context.Error("expected a zone offset as +hh:mm in '" + text + "'");
      return;
    }
    // The sign covers hours and minutes together: -05:30 gives -(5 * 3600 + 30 * 60) = -19800.
    offset = (text[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  }
  // Subtracting the offset turns local time into UTC: 2024-01-01T00:30:00+02:00 becomes 22:30:00
  // on 2023-12-31.
  out.value = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - seconds(offset);
}

void UtcTime::WriteJson(const UtcTime& in, platform::serial::Json& out, platform::serial::WriteContext&) {
  using namespace std::chrono;
  // floor rounds towards the past, where a plain duration cast would round towards zero. The time
  // of day therefore stays non-negative before 1970: -1 second is written as 1969-12-31T23:59:59Z.
  const sys_days day = floor<days>(in.value);
  const year_month_day date(day);
  const hh_mm_ss<seconds> time(in.value - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  out = text;
}

void ChestStaticModel::Describe(platform::serial::Fields<ChestStaticModel>& f) {
  f("id", &ChestStaticModel::id);
  f("gacha", &ChestStaticModel::gacha);
  f("time_to_open", &ChestStaticModel::time_to_open);
  f("icon", &ChestStaticModel::icon);
  f("name", &ChestStaticModel::name);
}

void ChestDynamicModel::Describe(platform::serial::Fields<ChestDynamicModel>& f) {
  f("id", &ChestDynamicModel::id);
  f("templateId", &ChestDynamicModel::templateId);
  f("arena", &ChestDynamicModel::arena);
  f("isOpening", &ChestDynamicModel::isOpening);
  f("startOpenTime", &ChestDynamicModel::startOpenTime);
  f("finishOpenTime", &ChestDynamicModel::finishOpenTime);
}

void GachaSpinStaticModel::Describe(platform::serial::Fields<GachaSpinStaticModel>& f) {
  using M = GachaSpinStaticModel;
  f("id", &M::id);
  f("active", &M::active);
  f("show_timer", &M::show_timer);
  f("store_location", &M::store_location);
  f("store_highlighted", &M::store_highlighted);
  f("start_date", &M::start_date);
  f("end_date", &M::end_date);
  f("free_every_minutes", &M::free_every_minutes);
  f("gacha", &M::gacha);
  f("resource", &M::resource);
  f("amount", &M::amount);
}

GachaType GachaPrizesModel::Type() const {
  std::string name = type;
  if (auto found = platform::serial::EnumFromName<GachaType>(name)) return *found;
  // Changes only the local copy, so type keeps the text it was read with; "items" matches ITEMS
  // after this step. The unsigned char parameter matters because toupper is undefined for negative
  // values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (auto found = platform::serial::EnumFromName<GachaType>(name)) return *found;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (auto found = platform::serial::EnumFromName<GachaType>(name)) return *found;
  return GachaType::NONE;
}

void GachaPrizesModel::SetType(GachaType value) {
  const std::string_view* name = platform::serial::EnumToName(value);
  // A value without a name is stored as its decimal number, so 7 becomes "7".
  type = name ? std::string(*name) : std::to_string(static_cast<int32_t>(value));
}

void GachaPrizesModel::Describe(platform::serial::Fields<GachaPrizesModel>& f) {
  f("type", &GachaPrizesModel::type);
  f("json", &GachaPrizesModel::json);
  f("value", &GachaPrizesModel::value);
  f("highlight", &GachaPrizesModel::highlight);
  f("items_created", &GachaPrizesModel::items_created);
  f("characters_created", &GachaPrizesModel::characters_created);
  f("extraValue", &GachaPrizesModel::extraValue);
  f("extraGems", &GachaPrizesModel::extraGems);
}

}  // namespace framework
