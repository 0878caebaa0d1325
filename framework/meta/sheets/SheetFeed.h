#pragma once
// The list feed of a published spreadsheet, read by the sheet parsers:
//
//   GET <baseUrl>/feeds/list/<spreadsheet id>/<sheet number>/public/values?alt=json
//   {"feed": {"entry": [{"gsx$<column>": {"$t": "<cell text>"}, ...}, ...]}}
//
// A read blocks its caller, polling its own HTTP client, until the reply is in or the time
// limit has passed. Member names are renamed after parsing ("$" becomes "_", so a column
// reads "gsx_<column>" and its text "_t"); cell texts stay as written. Every failure is a
// SheetError that names the sheet and, where there is one, the row (the feed's entries
// counted from 1) and the column; nothing partial is returned.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.h"
#include "platform/serial/Json.h"

namespace framework {

struct SheetFeedSettings {
  // The published-spreadsheet service. https, with the peer's certificate and name checked;
  // plain http only to a loopback host. The real service's address is the operator's to set.
  std::string baseUrl = "https://sheets.invalid";
  // For a whole parse, nested sheets included.
  double timeLimitSeconds = 10;
  // The most one sheet's reply may hold; a longer one is dropped as soon as it is seen.
  std::size_t maxReplyBytes = 8 * 1024 * 1024;
};

class SheetError : public std::runtime_error {
 public:
  enum class Kind {
    BadArgument,    // a spreadsheet id or sheet number that builds no address
    BadAddress,     // a base address that is not https (or http to loopback)
    NoReply,        // refused, dropped, or no answer within the time limit
    HttpStatus,     // an answer other than 200
    NotJson,        // a reply that is not JSON
    NoEntries,      // no "feed" or no "entry" array
    MissingColumn,  // a row without a column the parser requires
    BadCell,        // a cell that cannot be read as its column's type
    Cycle,          // "calc-" sheets that lead back to themselves, or nest too deep
    TooLarge,       // a reply longer than the settings allow
  };

  SheetError(Kind kind, std::string spreadsheetId, int sheet, std::string message, int row = 0,
             std::string column = {});

  // "sheet <id>/<n>[, row <r>][, column "<c>"]"
  static std::string Place(const std::string& spreadsheetId, int sheet, int row = 0, const std::string& column = {});

  Kind kind;
  std::string spreadsheetId;
  int sheet;
  int row;             // from 1; 0 when the fault is not in a row
  std::string column;  // the feed's member name; empty when the fault is not in a cell
};

// One parse: its own HTTP client and one deadline for every sheet it reads.
class SheetFeed {
 public:
  explicit SheetFeed(SheetFeedSettings settings);

  struct Pending {
    std::string spreadsheetId;
    int sheet = 0;
    std::shared_ptr<platform::net::HttpOperation> operation;
  };

  // Checks the id ([A-Za-z0-9_-]+) and the number (1 or more) and sends the request.
  Pending Request(std::string_view spreadsheetId, int sheet);
  // Waits for the reply and answers the feed's entries, renamed; `cedilla` also turns
  // every "ç" of a member name into "_".
  platform::serial::Json Entries(Pending& pending, bool cedilla);

 private:
  SheetError TooLarge(const Pending& pending) const;
  SheetFeedSettings _settings;
  platform::net::HttpClient _http;
  std::chrono::steady_clock::time_point _deadline;
};

// The text of a row's column (a member {"_t": text}); null when the row has no such column.
// A column that is not of that shape is a BadCell error.
const std::string* CellText(const platform::serial::Json& row, std::string_view column, const SheetFeed::Pending& sheet,
                            int rowNumber);

// Whether an entry has any filled cell among its used columns (those whose names contain
// "gsx" and, when `skipIgnored`, not "ignorefield"). An entry with none is skipped, with a
// warning.
bool HasFilledCell(const platform::serial::Json& row, bool skipIgnored, const SheetFeed::Pending& sheet,
                   int rowNumber);

// The parts of a cell's text between the separators (one part for a text without any).
std::vector<std::string_view> SplitCell(std::string_view text, std::string_view separator);

}  // namespace framework
