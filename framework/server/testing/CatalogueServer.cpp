/*
 * Loads the catalogue's JSON table into rows and registers one fixed-reply command per row on the
 * reference server. LoadTable throws when the file or its "calls" array cannot be read, so a
 * broken table stops the constructor before any command is added.
 */
#include "framework/server/testing/CatalogueServer.h"

#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"

namespace framework::testing {

using platform::serial::Json;

namespace {

// A missing or non-string member reads as empty text, so an incomplete row still loads.
std::string CatalogueText(const Json& object, const char* key) {
  const Json* value = platform::serial::FindMember(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::string CatalogueServer::TablePath() { return std::string(SNAKE_FIXTURE_ASSETS) + "/ServerData/Catalogue.json"; }

std::vector<CatalogueRow> CatalogueServer::LoadTable() {
  std::ifstream file(TablePath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  Json table;
  // A file that did not open leaves the stream failed, which is caught here together with bad
  // JSON.
  if (!file || !platform::serial::ParseText(text.str(), table).ok())
    throw platform::MisuseError("the catalogue table does not read: " + TablePath());
  const Json* calls = platform::serial::FindMember(table, "calls");
  if (!calls || !calls->is_array()) throw platform::MisuseError("the catalogue table has no \"calls\"");
  std::vector<CatalogueRow> rows;
  for (const Json& entry : *calls) {
    CatalogueRow row;
    row.className = CatalogueText(entry, "class");
    row.command = CatalogueText(entry, "command");
    row.session = CatalogueText(entry, "session");
    row.ok = CatalogueText(entry, "ok");
    if (const Json* reply = platform::serial::FindMember(entry, "reply")) row.reply = *reply;
    else row.reply = Json::object();
    if (const Json* parameters = platform::serial::FindMember(entry, "parameters"); parameters && parameters->is_array())
      for (const Json& p : *parameters)
        row.parameters.push_back({CatalogueText(p, "setter"), CatalogueText(p, "key"), CatalogueText(p, "type")});
    rows.push_back(std::move(row));
  }
  return rows;
}

CatalogueServer::CatalogueServer(ReferenceServer& server) : _rows(LoadTable()) {
  for (const CatalogueRow& row : _rows) {
    // Copied into the handler, which therefore does not depend on _rows or on this object's
    // lifetime.
    const Json reply = row.reply;
    server.AddCommand(
        row.Route(), [reply](const ServerRequest&, ReferenceServer&) { return ServerReply::Ok(reply); },
        row.session != "none");
  }
}

// The pointer leads into _rows and is valid only as long as this object; of two rows with one
// class name the first is found.
const CatalogueRow* CatalogueServer::Find(const std::string& className) const {
  for (const CatalogueRow& row : _rows)
    if (row.className == className) return &row;
  return nullptr;
}

}  // namespace framework::testing
