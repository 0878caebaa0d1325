/*
 * Fetches a sheet's list feed over HTTP and reduces it to an array of row objects with renamed
 * members, turning failures into SheetErrors. Request checks its arguments and sends; Entries
 * polls until the reply is in, checks it layer by layer and copies out the rows. Several requests
 * may be sent before the first is awaited, as they share the feed's client and deadline, but a
 * Pending belongs with the feed that made it, whose client drives it. CellText and HasFilledCell
 * work on the renamed rows and so look for "_t".
 */
#include "framework/meta/sheets/SheetFeed.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/serial/Serial.h"

namespace framework {

using platform::serial::Json;

namespace {

// The id is put into the request path unescaped, so "/", "?" and "%" have to stay out of it.
bool IsIdCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// "gsx$año" becomes "gsx_año". With `cedilla`, the two bytes of "ç" give a single "_"; `compare`
// stops at the end of the name, so a lone last byte is copied as it is.
std::string Renamed(const std::string& name, bool cedilla) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '$') {
      out += '_';
    } else if (cedilla && name.compare(i, 2, "\xC3\xA7") == 0) {  // "ç" in UTF-8
      out += '_';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

// A copy of the value with every member name renamed, at any depth; texts unchanged. Two
// names that become one keep the first position and the last value, as parsing does.
Json RenameMembers(const Json& value, bool cedilla) {
  if (value.is_array()) {
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(value.size());
    for (const Json& element : value) out.push_back(RenameMembers(element, cedilla));
    return out;
  }
  if (!value.is_object()) return value;
  Json out = Json::object();
  std::unordered_map<std::string, size_t> positions;
  for (const auto& [name, member] : platform::serial::Members(value)) {
    std::string key = Renamed(name, cedilla);
    // "a$b" and "a_b" both become "a_b". The size before the insert is the index of the member
    // about to be appended, which lets the second one find the first and overwrite it.
    auto [at, added] = positions.emplace(key, positions.size());
    if (added)
      platform::serial::AppendMember(out, std::move(key), RenameMembers(member, cedilla));
    else
      platform::serial::Members(out)[at->second].second = RenameMembers(member, cedilla);
  }
  return out;
}

}  // namespace

// The base class is built first, so Place reads `id` and `columnName` before the members take them
// by move.
SheetError::SheetError(Kind errorKind, std::string id, int sheetNumber, std::string message, int rowNumber,
                       std::string columnName)
    : std::runtime_error(Place(id, sheetNumber, rowNumber, columnName) + ": " + message),
      kind(errorKind),
      spreadsheetId(std::move(id)),
      sheet(sheetNumber),
      row(rowNumber),
      column(std::move(columnName)) {}

std::string SheetError::Place(const std::string& id, int sheet, int row, const std::string& column) {
  std::string text = "sheet " + id + "/" + std::to_string(sheet);
  if (row > 0) text += ", row " + std::to_string(row);
  if (!column.empty()) text += ", column \"" + column + "\"";
  return text;
}

// The deadline counts from construction, not from the first request, and a negative limit counts
// as zero. It reads `_settings`, which is declared before it, because `settings` has been moved
// from by then.
SheetFeed::SheetFeed(SheetFeedSettings settings)
    : _settings(std::move(settings)),
      _deadline(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(std::max(0.0, _settings.timeLimitSeconds)))) {}

SheetFeed::Pending SheetFeed::Request(std::string_view spreadsheetId, int sheet) {
  const std::string id(spreadsheetId);
  if (id.empty() || !std::all_of(id.begin(), id.end(), IsIdCharacter))
    throw SheetError(SheetError::Kind::BadArgument, id, sheet, "a spreadsheet id is letters, digits, \"_\" and \"-\"");
  if (sheet < 1) throw SheetError(SheetError::Kind::BadArgument, id, sheet, "a sheet number is 1 or more");
  std::string why;
  if (!platform::net::IsAllowedUrl(_settings.baseUrl, &why))
    throw SheetError(SheetError::Kind::BadAddress, id, sheet, "the feed address " + _settings.baseUrl + ": " + why);

  std::string base = _settings.baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  platform::net::HttpRequest request;
  request.method = platform::net::HttpMethod::Get;
  request.url = base + "/feeds/list/" + id + "/" + std::to_string(sheet) + "/public/values?alt=json";
  const double left = std::chrono::duration<double>(_deadline - std::chrono::steady_clock::now()).count();
  // Each request gets only what is left of the whole parse's time. Once that is used up it gets 1
  // ms, not a zero or negative limit.
  request.timeLimitSeconds = std::max(0.001, left);
  return {id, sheet, _http.Send(std::move(request))};
}

SheetError SheetFeed::TooLarge(const Pending& pending) const {
  return SheetError(SheetError::Kind::TooLarge, pending.spreadsheetId, pending.sheet,
                    "the reply is longer than " + std::to_string(_settings.maxReplyBytes) + " bytes");
}

Json SheetFeed::Entries(Pending& pending, bool cedilla) {
  while (!pending.operation->IsDone()) {
    _http.Poll();
    // A reply completed by this very poll is used, even when the deadline has passed in the
    // meantime.
    if (pending.operation->IsDone()) break;
    // The announced length is compared too, so a reply that is too long can be dropped before its
    // bytes have arrived.
    if (pending.operation->BytesReceived() > _settings.maxReplyBytes ||
        pending.operation->BytesExpected() > static_cast<int64_t>(_settings.maxReplyBytes)) {
      pending.operation->Cancel();
      throw TooLarge(pending);
    }
    if (std::chrono::steady_clock::now() >= _deadline) {
      pending.operation->Cancel();
      throw SheetError(SheetError::Kind::NoReply, pending.spreadsheetId, pending.sheet,
                       "no reply within " + std::to_string(_settings.timeLimitSeconds) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const platform::net::HttpResponse& response = pending.operation->Response();
  // The loop ends as soon as the operation is done, so a body completed within one poll has not
  // been measured yet.
  if (response.body.size() > _settings.maxReplyBytes) throw TooLarge(pending);
  // Comes before the status check, so a broken exchange is reported as NoReply and not as an HTTP
  // status.
  if (response.networkFailure)
    throw SheetError(SheetError::Kind::NoReply, pending.spreadsheetId, pending.sheet, "no reply: " + response.error);
  if (response.status != 200)
    throw SheetError(SheetError::Kind::HttpStatus, pending.spreadsheetId, pending.sheet,
                     "answered HTTP " + std::to_string(response.status));
  Json document;
  if (auto parsed = platform::serial::ParseText(response.body, document); !parsed)
    throw SheetError(SheetError::Kind::NotJson, pending.spreadsheetId, pending.sheet,
                     "the reply is not JSON: " + parsed.error());
  const Json* feed = platform::serial::FindMember(document, "feed");
  if (!feed || !feed->is_object())
    throw SheetError(SheetError::Kind::NoEntries, pending.spreadsheetId, pending.sheet, "the reply has no \"feed\"");
  const Json* entries = platform::serial::FindMember(*feed, "entry");
  if (!entries || !entries->is_array())
    throw SheetError(SheetError::Kind::NoEntries, pending.spreadsheetId, pending.sheet,
                     "the feed has no \"entry\" array");
  // Only the entries are renamed; "feed" and "entry" were looked up under their original names.
  Json rows = RenameMembers(*entries, cedilla);
  // Checked here for the whole sheet, so callers can go through the members of each row without
  // testing its type.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].is_object())
      throw SheetError(SheetError::Kind::NoEntries, pending.spreadsheetId, pending.sheet, "an entry is not an object",
                       static_cast<int>(i + 1));
  return rows;
}

// The pointer leads into `row` and lasts only as long as that object stays alive and unchanged.
const std::string* CellText(const Json& row, std::string_view column, const SheetFeed::Pending& sheet, int rowNumber) {
  const Json* cell = platform::serial::FindMember(row, column);
  if (!cell) return nullptr;
  const Json* text = cell->is_object() ? platform::serial::FindMember(*cell, "_t") : nullptr;
  if (!text || !text->is_string())
    throw SheetError(SheetError::Kind::BadCell, sheet.spreadsheetId, sheet.sheet, "a cell is {\"$t\": text}", rowNumber,
                     std::string(column));
  return &text->get_ref<const std::string&>();
}

bool HasFilledCell(const Json& row, bool skipIgnored, const SheetFeed::Pending& sheet, int rowNumber) {
  for (const auto& [name, value] : platform::serial::Members(row)) {
    if (name.find("gsx") == std::string::npos) continue;
    if (skipIgnored && name.find("ignorefield") != std::string::npos) continue;
    // Stops at the first filled cell. A malformed cell met before it throws, so such a row is an
    // error and not a skipped one.
    if (const std::string* text = CellText(row, name, sheet, rowNumber); text && !text->empty()) return true;
  }
  platform::Log::Warning("#Sheets# " + SheetError::Place(sheet.spreadsheetId, sheet.sheet, rowNumber) +
                         ": no filled cell; skipped");
  return false;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept: "a,,b" gives
// "a", "" and "b". The separator must not be empty, or the loop would not advance.
std::vector<std::string_view> SplitCell(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

}  // namespace framework
