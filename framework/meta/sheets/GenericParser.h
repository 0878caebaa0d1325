#pragma once
// Any one sheet of a published spreadsheet as a map of row objects, keyed by row, whose
// fields are typed by prefixes of the column names:
//
//   "int-"  integer (leading blanks, sign, digits; none gives null)
//   "bool-" true for "true", "verdadero", "si", "sí" in any case
//   "date-" "dd/mm/yyyy hh:mm:ss" in the device's zone, as Unix seconds
//   "float-" decimal number (none gives NaN, written as null)
//   "list-" texts split at "," and trimmed (an empty cell gives no field)
//   "listfloat-", "listint-" numbers split at ","; "matrixfloat-" "[1,2],[3,4]"
//   "calc-" "<spreadsheet id>,<sheet>": that sheet's whole map
//   "key-"  the cell text, which also keys the row
// Other columns give their text. A row is keyed by its "key-" column, else by the first
// filled plain or "date-" column; a later row of the same key replaces the earlier one.
// Columns whose names contain "ignorefield" are left out, as are member names without
// "gsx". Besides "$", every "ç" of a member name becomes "_".
#include <string>
#include <string_view>

#include "framework/meta/sheets/SheetFeed.h"
#include "platform/serial/Json.h"

namespace framework {

class GenericParser {
 public:
  // "calc-" sheets nest this deep at most.
  static constexpr int MAX_DEPTH = 8;

  // An object from row key to row object, in the order the keys first came. Throws
  // SheetError.
  static platform::serial::Json ParseSheetToObject(std::string_view spreadsheetID, int sheetNumber,
                                                   const SheetFeedSettings& settings = {});
  // The same, as compact JSON.
  static std::string ParseSheetToString(std::string_view spreadsheetID, int sheetNumber,
                                        const SheetFeedSettings& settings = {});
};

}  // namespace framework
