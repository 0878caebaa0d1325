/*
 * Turns two tabs of a spreadsheet into one JSON text, with prizes grouped by category and chests
 * grouped by gacha. Both tabs are requested, then read into rows, and each non-blank row becomes
 * an object appended to the array of its group. Cells are reached through a small row reader that
 * either tolerates a missing cell or throws a SheetError. Such an error leaves the parser
 * uncaught, so the caller gets the complete text or none at all.
 */
#include "framework/meta/sheets/GachaParser.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "framework/meta/gacha/LeadingNumbers.h"
#include "platform/serial/Serial.h"

namespace framework {

using platform::serial::Json;

namespace {

// Reads the cells of one row and remembers where it is for error reports. It holds references to
// the sheet and the row, so it must not outlive them; the loops below make one per row.
class WorkbookReader {
 public:
  WorkbookReader(const SheetFeed::Pending& sheet, const Json& row, int rowNumber)
      : _sheet(sheet), _row(row), _rowNumber(rowNumber) {}

  const std::string* Optional(const std::string& column) const { return CellText(_row, column, _sheet, _rowNumber); }

  // The exception names spreadsheet, sheet, row and column, so the faulty cell can be found.
  const std::string& Required(const std::string& column) const {
    if (const std::string* text = Optional(column)) return *text;
    throw SheetError(SheetError::Kind::MissingColumn, _sheet.spreadsheetId, _sheet.sheet, "missing", _rowNumber,
                     column);
  }

 private:
  const SheetFeed::Pending& _sheet;
  const Json& _row;
  int _rowNumber;
};

// No digits reads 0.
int32_t Integer(const std::string& text) { return ClampToInt32(ReadLeadingInteger(text).value_or(0)); }

// Appends `value` to the array under `name`, made on first use.
void AppendTo(Json& object, std::unordered_map<std::string, size_t>& positions, const std::string& name, Json value) {
  // Remembers each name's index among the object's members. This holds only if the object starts
  // empty and grows through this function alone. Names A, B, A get indexes 0, 1 and 0, so the
  // third value joins the first array, and groups keep the order of first appearance.
  auto [at, added] = positions.emplace(name, positions.size());
  if (added) platform::serial::AppendMember(object, name, Json::array());
  platform::serial::Members(object)[at->second].second.push_back(std::move(value));
}

void ReadCategories(const SheetFeed::Pending& sheet, const Json& rows, Json& categories) {
  std::unordered_map<std::string, size_t> positions;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Counted from 1 over all rows, blank ones included, so skipping a blank row does not shift
    // the numbers in errors.
    const int rowNumber = static_cast<int>(i + 1);
    if (!HasFilledCell(rows[i], false, sheet, rowNumber)) continue;
    const WorkbookReader row(sheet, rows[i], rowNumber);
    Json prize = Json::object();
    platform::serial::AppendMember(prize, "type", row.Required("gsx_type"));
    platform::serial::AppendMember(prize, "json", row.Required("gsx_json"));
    AppendTo(categories, positions, row.Required("gsx_category"), std::move(prize));
  }
}

void ReadPrizes(const SheetFeed::Pending& sheet, const Json& rows, Json& gachas) {
  std::unordered_map<std::string, size_t> positions;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int rowNumber = static_cast<int>(i + 1);
    if (!HasFilledCell(rows[i], false, sheet, rowNumber)) continue;
    const WorkbookReader row(sheet, rows[i], rowNumber);
    Json chest = Json::object();
    platform::serial::AppendMember(chest, "id", row.Required("gsx_name"));
    platform::serial::AppendMember(chest, "weight", Integer(row.Required("gsx_weight")));
    platform::serial::AppendMember(chest, "force_total", Integer(row.Required("gsx_forcetotal")));
    Json columns = Json::array();
    for (std::string_view part : SplitCell(row.Required("gsx_forcetotalcolumns"), ",")) {
      const std::optional<int64_t> number = ReadLeadingInteger(part);
      // A part without a number becomes null and is not dropped, so later columns keep their
      // place: "3,x,5" gives 3, null, 5.
      columns.push_back(number ? Json(ClampToInt32(*number)) : Json(nullptr));
    }
    platform::serial::AppendMember(chest, "force_total_columns", std::move(columns));
    const std::string& gacha = row.Required("gsx_roulettename");
    Json slots = Json::array();
    // Slots are numbered from 1 and end at the first missing category or the word "empty". A gap
    // therefore ends the list: with gsx_prize1 and gsx_prize3 filled, only the first is read.
    for (int n = 1;; ++n) {
      const std::string number = std::to_string(n);
      const std::string* category = row.Optional("gsx_prize" + number);
      if (!category || *category == "empty") break;
      Json slot = Json::object();
      platform::serial::AppendMember(slot, "category", *category);
      // Once a slot has a category, its quantity, forced quantity and highlight cells are
      // mandatory; only the probability may be absent.
      platform::serial::AppendMember(slot, "qty", Integer(row.Required("gsx_qty" + number)));
      platform::serial::AppendMember(slot, "force_qty", row.Required("gsx_forceqty" + number));
      // A cell without a number is written as null, which the kernel reads as certain.
      const std::string* probability = row.Optional("gsx_probability" + number);
      // A missing cell counts as 1.0, and "0.25" gives 0.25. Text without a number takes the NaN
      // path.
      platform::serial::AppendMember(
          slot, "probability",
          probability ? ReadLeadingDecimal(*probability).value_or(std::numeric_limits<double>::quiet_NaN()) : 1.0);
      // Only the exact text "Yes" gives true; "yes" gives false.
      platform::serial::AppendMember(slot, "hightlight", row.Required("gsx_hightlight" + number) == "Yes");
      slots.push_back(std::move(slot));
    }
    platform::serial::AppendMember(chest, "prizes", std::move(slots));
    AppendTo(gachas, positions, gacha, std::move(chest));
  }
}

}  // namespace

std::string GachaParser::ParseExcelToJsonString(std::string_view spreadsheetID, std::optional<int> prizesSheetID,
                                                std::optional<int> categorySheetID,
                                                const SheetFeedSettings& settings) {
  SheetFeed feed(settings);
  // Without explicit ids, categories come from sheet 2 and prizes from sheet 1.
  SheetFeed::Pending categorySheet = feed.Request(spreadsheetID, categorySheetID.value_or(2));
  SheetFeed::Pending prizesSheet = feed.Request(spreadsheetID, prizesSheetID.value_or(1));
  const Json categoryRows = feed.Entries(categorySheet, false);
  const Json prizeRows = feed.Entries(prizesSheet, false);
  Json categories = Json::object();
  Json gachas = Json::object();
  // Categories are converted first, so if both sheets have a bad row, the error reported is the
  // one in the category sheet.
  ReadCategories(categorySheet, categoryRows, categories);
  ReadPrizes(prizesSheet, prizeRows, gachas);
  Json definition = Json::object();
  platform::serial::AppendMember(definition, "categories", std::move(categories));
  platform::serial::AppendMember(definition, "gachas", std::move(gachas));
  return platform::serial::ToText(definition);
}

std::string GachaParser::ParseExcelGachasStd(std::string_view spreadsheetID, const SheetFeedSettings& settings) {
  return ParseExcelToJsonString(spreadsheetID, std::nullopt, std::nullopt, settings);
}

}  // namespace framework
