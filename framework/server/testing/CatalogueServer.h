#pragma once
// The catalogue's commands on the reference server, from the one table of the catalogue
// (assets/ServerData/Catalogue.json) that the calls' test reads too: each command (one
// leading "/" dropped) answers the table's reply, and needs an open session unless the
// class sends none. Tests that want another answer register the command again.
//
//   CatalogueServer catalogue(server);
//   const CatalogueRow* row = catalogue.Find("CallSpinLaunch");
#include <string>
#include <vector>

#include "framework/server/testing/ReferenceServer.h"
#include "platform/serial/Serial.h"

namespace framework::testing {

struct CatalogueParameter {
  std::string setter;
  std::string key;
  std::string type;  // "string", "integer", "float", "boolean", "array"
};

struct CatalogueRow {
  std::string className;
  std::string command;  // as the class writes it
  std::vector<CatalogueParameter> parameters;
  std::string session;  // "hook", "constructor", "send", "none"
  platform::serial::Json reply;
  std::string ok;  // "default", "gacha"

  // The command as the server routes it.
  std::string Route() const { return !command.empty() && command.front() == '/' ? command.substr(1) : command; }
  bool SessionAtCreation() const { return session == "hook" || session == "constructor"; }
};

class CatalogueServer {
 public:
  explicit CatalogueServer(ReferenceServer& server);

  const std::vector<CatalogueRow>& Rows() const { return _rows; }
  // The row of a class; null for none.
  const CatalogueRow* Find(const std::string& className) const;

  static std::string TablePath();
  // The table; MisuseError when it does not read.
  static std::vector<CatalogueRow> LoadTable();

 private:
  std::vector<CatalogueRow> _rows;
};

}  // namespace framework::testing
