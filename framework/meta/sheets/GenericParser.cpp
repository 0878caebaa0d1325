/*
 * Reads one sheet into an object of typed row objects and follows cells that point to further
 * sheets by reading those the same way. SheetReader::Parse fetches the entries through its
 * SheetFeed, skips blank ones and has ReadRow type the cells and choose the row's key; a nested
 * cell goes through Nested back into Parse. One reader serves a whole call, so nested sheets share
 * its deadline and the chain of open sheets that the cycle and depth checks read. A SheetError
 * passes through all levels, and the partial result is lost with it.
 */
#include "framework/meta/sheets/GenericParser.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/meta/gacha/LeadingNumbers.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace framework {

using platform::serial::Json;

namespace {

// Holds the place of a list part that has no number, so the parts after it keep their positions.
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// `part` must not be empty: an empty one is found at every position and the loop would not end.
void RemoveAll(std::string& text, std::string_view part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Lower case for ASCII and the Latin-1 letters: enough to compare with "true", "verdadero",
// "si" and "sí", since no other capital letter lowers to one of their letters.
std::string LowerLatin(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00C0 to U+00DE are 0xC3 followed by 0x80 to 0x9E, and the small letter lies 0x20 higher:
      // "Í" (C3 8D) becomes "í" (C3 AD), so "SÍ" reads as "sí".
      const unsigned char next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);  // À..Þ but ×
      ++i;
    }
  }
  return out;
}

// An empty text still splits into one part, so it gives a list of one NaN. "listint-" cells come
// here too and keep their fractions: "1,2.5" gives 1.0 and 2.5.
Json Numbers(std::string_view text) {
  Json list = Json::array();
  for (std::string_view part : SplitCell(text, ",")) list.push_back(ReadLeadingDecimal(part).value_or(NOT_A_NUMBER));
  return list;
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// The zone's offset from UTC on the local time `local` (its fields read as if UTC): the
// fixed offset a run set, or the device zone's rules for that date, summer time included.
int64_t OffsetOn(int64_t local) {
  const int32_t now = platform::WallClock::LocalOffsetSeconds();
  // An offset unlike the device's own was set by the run and holds for every date. One equal to it
  // counts as not set, and the zone's rules decide below.
  if (now != platform::WallClock::DeviceLocalOffsetSeconds()) return now;
  int64_t offset = now;
  // Twice: the first guess may sit on the other side of a change of offset.
  for (int pass = 0; pass < 2; ++pass) {
    // Noon in a Madrid July, read in winter: the first pass tries 11:00 UTC with 3600 and learns
    // 7200; the second tries 10:00 UTC and gets 7200 again.
    const auto at = static_cast<std::time_t>(local - offset);
    std::tm fields{};
    if (!localtime_r(&at, &fields)) return now;
    offset = fields.tm_gmtoff;
  }
  return offset;
}

// "dd?mm?yyyy?hh:mm:ss" of the device's zone as Unix seconds; false when it is no date.
bool ReadLocalDate(std::string_view text, int32_t& out) {
  int day, month, year, hour, minute, second;
  // Fields are taken by position, and the separators at 2, 5, 10, 13 and 16 are not looked at. A
  // day or month of one digit puts a separator where a digit must be and is refused.
  if (!Digits(text, 0, 2, day) || !Digits(text, 3, 2, month) || !Digits(text, 6, 4, year) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    return false;
  static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is checked first because it indexes DAYS. February has 29 there, so the leap year
  // test is a separate one.
  if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1] || (month == 2 && day == 29 && !leap)) return false;
  char iso[32];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  int64_t seconds = 0;
  if (!platform::WallClock::TryParseIso8601(iso, seconds)) return false;
  // `seconds` took the local fields as UTC. With an offset of 3600, 23:00 local becomes 22:00 UTC.
  seconds -= OffsetOn(seconds);
  if (seconds < std::numeric_limits<int32_t>::lowest() || seconds > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(seconds);
  return true;
}

class SheetReader {
 public:
  explicit SheetReader(const SheetFeedSettings& settings) : _feed(settings) {}

  Json Parse(std::string_view spreadsheetId, int sheet) {
    SheetFeed::Pending pending = _feed.Request(spreadsheetId, sheet);
    // The sheet joins the chain before its rows are read, so a cell that names its own sheet is
    // already found there.
    _chain.emplace_back(pending.spreadsheetId, sheet);
    const Json rows = _feed.Entries(pending, true);
    Json result = Json::object();
    std::unordered_map<std::string, size_t> positions;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Counts skipped entries as well, so a row number in an error matches the feed.
      const int rowNumber = static_cast<int>(i + 1);
      if (!HasFilledCell(rows[i], true, pending, rowNumber)) continue;
      // Stays empty when no column supplies a key; such rows all share the key "", and the last of
      // them remains.
      std::string key;
      Json row = ReadRow(rows[i], pending, rowNumber, key);
      // Each new key appends one member, so the map's size before the insert is that member's
      // index. For the keys k1, b, k1 the third row finds index 0 and replaces the first row
      // there.
      auto [at, added] = positions.emplace(key, positions.size());
      if (added)
        platform::serial::AppendMember(result, key, std::move(row));
      else
        platform::serial::Members(result)[at->second].second = std::move(row);
    }
    // Takes off only finished sheets, so two cells side by side may name the same sheet without
    // forming a cycle; it is then fetched twice.
    _chain.pop_back();
    return result;
  }

 private:
  Json ReadRow(const Json& entry, const SheetFeed::Pending& sheet, int rowNumber, std::string& key) {
    Json row = Json::object();
    std::unordered_map<std::string, size_t> fields;
    // Two columns can end up with one name, as "gsx_int-hp" and "gsx_hp" both become "hp"; the
    // later value then takes the earlier one's place.
    auto set = [&](std::string name, Json value) {
      auto [at, added] = fields.emplace(name, fields.size());
      if (added)
        platform::serial::AppendMember(row, std::move(name), std::move(value));
      else
        platform::serial::Members(row)[at->second].second = std::move(value);
    };
    for (const auto& [column, value] : platform::serial::Members(entry)) {
      if (column.find("gsx") == std::string::npos || column.find("ignorefield") != std::string::npos) continue;
      const std::string& text = *CellText(entry, column, sheet, rowNumber);
      std::string name = column;
      RemoveAll(name, "gsx_");
      // Strips the prefix as it matches. The dash belongs to the prefix, so "listint-steps" does
      // not match "list-" and reaches its own branch.
      auto typed = [&](std::string_view prefix) {
        if (!name.starts_with(prefix)) return false;
        RemoveAll(name, prefix);
        return true;
      };
      // A structured binding is captured through a reference of its own: not every compiler
      // captures bindings.
      auto bad = [&, &cell = column](const std::string& what, SheetError::Kind kind = SheetError::Kind::BadCell) {
        return SheetError(kind, sheet.spreadsheetId, sheet.sheet, what, rowNumber, cell);
      };
      if (typed("int-")) {
        const std::optional<int64_t> number = ReadLeadingInteger(text);
        if (number && (*number < std::numeric_limits<int32_t>::lowest() || *number > std::numeric_limits<int32_t>::max()))
          throw bad("\"" + text + "\" is out of the 32-bit range");
        set(std::move(name), number ? Json(*number) : Json(nullptr));
      } else if (typed("bool-")) {
        // The whole cell must match, blanks included; any other text, an empty one too, gives
        // false.
        const std::string lower = LowerLatin(text);
        set(std::move(name), lower == "true" || lower == "verdadero" || lower == "si" || lower == "s\xC3\xAD");
      } else if (typed("date-")) {
        // The row is keyed by the date as written, not by its seconds.
        if (key.empty() && !text.empty()) key = text;
        int32_t seconds = 0;
        if (text.empty())
          set(std::move(name), nullptr);
        else if (ReadLocalDate(text, seconds))
          set(std::move(name), seconds);
        else
          throw bad("\"" + text + "\" is not a date as dd/mm/yyyy hh:mm:ss");
      } else if (typed("float-")) {
        set(std::move(name), ReadLeadingDecimal(text).value_or(NOT_A_NUMBER));
      } else if (typed("list-")) {
        if (text.empty()) continue;
        Json list = Json::array();
        for (std::string_view part : SplitCell(text, ",")) list.push_back(std::string(Trim(part)));
        set(std::move(name), std::move(list));
      } else if (typed("listfloat-")) {
        set(std::move(name), Numbers(text));
      } else if (typed("matrixfloat-")) {
        Json matrix = Json::array();
        // "[1,2],[3,4]" splits into "[1,2" and "3,4]"; the brackets left at the outer ends are
        // removed before the numbers are read.
        for (std::string_view part : SplitCell(text, "],[")) {
          std::string cleaned(part);
          RemoveAll(cleaned, "[");
          RemoveAll(cleaned, "]");
          matrix.push_back(Numbers(cleaned));
        }
        set(std::move(name), std::move(matrix));
      } else if (typed("listint-")) {
        set(std::move(name), Numbers(text));
      } else if (typed("calc-")) {
        set(std::move(name), Nested(text, bad));
      } else if (typed("key-")) {
        // Overrides a key set by an earlier column, even with an empty text; after an empty one,
        // the next filled plain or date column keys the row.
        key = text;
        set(std::move(name), text);
      } else {
        if (key.empty() && !text.empty()) key = text;
        set(std::move(name), text);
      }
    }
    return row;
  }

  template <class Bad>
  Json Nested(const std::string& text, Bad bad) {
    const std::vector<std::string_view> parts = SplitCell(text, ",");
    const std::string_view number = parts.size() == 2 ? Trim(parts[1]) : std::string_view();
    const std::optional<int64_t> sheet = ReadLeadingInteger(number);
    // The digits check refuses "abc,2x", whose leading integer would pass as 2. The `!sheet` test
    // must stand before the two that read the number.
    if (parts.size() != 2 || !sheet || number.find_first_not_of("0123456789") != std::string_view::npos || *sheet < 1 ||
        *sheet > std::numeric_limits<int32_t>::max())
      throw bad("\"" + text + "\" is not \"<spreadsheet id>,<sheet number>\"");
    const std::string id(Trim(parts[0]));
    std::string chain;
    bool cycle = false;
    for (const auto& [visitedId, visitedSheet] : _chain) {
      chain += visitedId + "/" + std::to_string(visitedSheet) + " -> ";
      cycle = cycle || (visitedId == id && visitedSheet == *sheet);
    }
    chain += id + "/" + std::to_string(*sheet);
    if (cycle) throw bad("the sheets lead back to themselves: " + chain, SheetError::Kind::Cycle);
    // The chain includes the outermost sheet, so eight sheets may be open at once and a ninth is
    // refused.
    if (static_cast<int>(_chain.size()) >= GenericParser::MAX_DEPTH)
      throw bad("the sheets nest deeper than " + std::to_string(GenericParser::MAX_DEPTH) + ": " + chain,
                SheetError::Kind::Cycle);
    return Parse(id, static_cast<int>(*sheet));
  }

  SheetFeed _feed;
  std::vector<std::pair<std::string, int>> _chain;  // the sheets being read, outermost first
};

}  // namespace

Json GenericParser::ParseSheetToObject(std::string_view spreadsheetID, int sheetNumber,
                                       const SheetFeedSettings& settings) {
  // The time limit starts here, since the reader builds its SheetFeed with it.
  SheetReader reader(settings);
  return reader.Parse(spreadsheetID, sheetNumber);
}

std::string GenericParser::ParseSheetToString(std::string_view spreadsheetID, int sheetNumber,
                                              const SheetFeedSettings& settings) {
  return platform::serial::ToText(ParseSheetToObject(spreadsheetID, sheetNumber, settings));
}

}  // namespace framework
