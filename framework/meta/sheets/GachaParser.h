#pragma once
// A two-sheet gacha workbook as the gacha kernel's definition JSON.
//
//   categories sheet, a row per prize: "category", "type", "json"
//   prizes sheet, a row per chest: "name", "weight", "forcetotal", "forcetotalcolumns"
//     ("1,2"), "roulettename" (its gacha), then per slot N from 1 while "prize<N>" is there
//     and is not "empty": "prize<N>" (its category), "qty<N>", "forceqty<N>",
//     "probability<N>" (optional), "hightlight<N>" ("Yes" is true)
//
// Both sheets are read at once, within one time limit. Throws SheetError.
#include <optional>
#include <string>
#include <string_view>

#include "framework/meta/sheets/SheetFeed.h"

namespace framework {

class GachaParser {
 public:
  // The prizes sheet defaults to 1, the categories sheet to 2.
  static std::string ParseExcelToJsonString(std::string_view spreadsheetID, std::optional<int> prizesSheetID = {},
                                            std::optional<int> categorySheetID = {},
                                            const SheetFeedSettings& settings = {});
  static std::string ParseExcelGachasStd(std::string_view spreadsheetID, const SheetFeedSettings& settings = {});
};

}  // namespace framework
