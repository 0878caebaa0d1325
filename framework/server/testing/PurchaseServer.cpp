/*
 * Loads the in-app and in-game records once, at construction, and registers command handlers that
 * check a purchase against them and move amounts in an in-memory ledger. Paid purchases pass
 * through Credit, which verifies the receipt and remembers its transaction before touching the
 * ledger. The handlers take the lock, and the helpers Credit, SalesReply and PlayerReply rely on
 * it being held already. The mutex is not recursive, so code that runs inside a handler must not
 * call the public getters and setters.
 */
#include "framework/server/testing/PurchaseServer.h"

#include <fstream>
#include <sstream>

#include "framework/server/testing/ReferenceGame.h"
#include "platform/sdk/store/DeviceStore.h"

namespace framework::testing {

namespace {

// An absent key and a value of another type both read as an empty string, so handlers have one bad
// case to deal with and no JSON type exception.
std::string TextOf(const platform::serial::Json& p, const char* key) {
  return p.contains(key) && p[key].is_string() ? p[key].get<std::string>() : std::string();
}

}  // namespace


// The handlers capture this, so the object must live as long as the server can still run them. A
// bundle that cannot be read or parsed raises no error here: the tables stay empty objects and
// purchases are refused as not found.
PurchaseServer::PurchaseServer(ReferenceServer& server) : _server(server), _receiptKey(server.Settings().receiptKey) {
  std::ifstream file(ReferenceGame::DefaultBundlePath());
  std::stringstream text;
  text << file.rdbuf();
  Json bundle;
  if (platform::serial::ParseText(text.str(), bundle).ok() && bundle.contains("gameData")) {
    const Json& data = bundle["gameData"];
    if (data.contains("inApps") && data["inApps"].is_object()) _inApps = data["inApps"];
    if (data.contains("inGames") && data["inGames"].is_object()) _inGames = data["inGames"];
  }
  server.AddCommand(
      "Buy/InApp", [this](const ServerRequest& r, ReferenceServer&) { return BuyInApp(r); }, true);
  server.AddCommand(
      "Sales/Refresh",
      [this](const ServerRequest& r, ReferenceServer&) {
        std::lock_guard lock(_mutex);
        return SalesReply(PlayerOf(r), "sales", "noSales");
      },
      true);
  server.AddCommand(
      "Sales/Purchase",
      [this](const ServerRequest& r, ReferenceServer&) {
        const std::string player = PlayerOf(r);
        const std::string saleId = TextOf(r.parameters, "saleId");
        const std::string inApp = TextOf(r.parameters, "inApp");
        std::lock_guard lock(_mutex);
        // Indexing creates a null entry for a player without sales. Null is not an object, so the
        // next test refuses it as SaleNotFound.
        Json& sales = _sales[player];
        if (!sales.is_object() || !sales.contains(saleId)) return ServerReply::Refused(ErrorCodes::SaleNotFound);
        // The sale must be for the in-app the request names, since the receipt is checked against
        // that in-app's record.
        if (sales[saleId].value("in_app", std::string()) != inApp || !_inApps.contains(inApp))
          return ServerReply::Refused(ErrorCodes::BadParameters);
        if (const int32_t refused = Credit(player, _inApps[inApp], TextOf(r.parameters, "receipt")))
          return ServerReply::Refused(refused);
        // Erased only after Credit succeeds, so a refused receipt leaves the sale open, and before
        // the reply is built, so the reply lists just the remaining sales.
        sales.erase(saleId);
        ServerReply reply = SalesReply(player, "sales", "noSales");
        reply.members["prizes"] = Json::array();
        return reply;
      },
      true);
  server.AddCommand(
      "IncrementalSales/Refresh",
      [this](const ServerRequest& r, ReferenceServer&) {
        std::lock_guard lock(_mutex);
        return SalesReply(PlayerOf(r), "incrementalSales", "noIncrementalSales");
      },
      true);
  server.AddCommand(
      "IncrementalSales/Purchase",
      [this](const ServerRequest& r, ReferenceServer&) {
        const std::string player = PlayerOf(r);
        const std::string id = TextOf(r.parameters, "incrementalSaleId");
        std::lock_guard lock(_mutex);
        Json& sales = _incrementalSales[player];
        if (!sales.is_object() || !sales.contains(id)) return ServerReply::Refused(ErrorCodes::IncrementalSaleNotFound);
        Json& sale = sales[id];
        const int32_t bought = sale.value("times_purchased", 0);
        // With a limit of 2 the count goes from 0 to 1 to 2 and a third purchase is refused. A
        // sale without a "limit" reads as 0 and is refused at once.
        if (bought >= sale.value("limit", 0)) return ServerReply::Refused(ErrorCodes::IncrementalSalePurchaseLimitReached);
        sale["times_purchased"] = bought + 1;
        return SalesReply(player, "incrementalSales", "noIncrementalSales");
      },
      true);
  server.AddCommand(
      "Buy/InGame", [this](const ServerRequest& r, ReferenceServer&) { return BuyInGame(r); }, true);
}

// This result is the key into the ledger and the sales tables. A session with no user is keyed by
// its own id, so its balance does not carry over to another session.
std::string PurchaseServer::PlayerOf(const ServerRequest& request) const {
  const std::string user = _server.SessionUser(request.session);
  return user.empty() ? request.session : user;
}

// Needs the lock held. Uses find, so asking about an unknown player adds no ledger entry and gives
// an empty "resources" object.
PurchaseServer::Json PurchaseServer::PlayerReply(const std::string& player) const {
  Json resources = Json::object();
  if (auto it = _resources.find(player); it != _resources.end())
    for (const auto& [id, amount] : it->second) resources[id] = amount;
  return Json{{"resources", resources}};
}

// Needs the lock held. Every check comes before the first write, so a rejected receipt neither
// uses up its transaction id nor changes a balance.
int32_t PurchaseServer::Credit(const std::string& player, const Json& record, const std::string& receiptText) {
  Json receipt;
  if (!platform::serial::ParseText(receiptText, receipt).ok() || !receipt.is_object()) return ErrorCodes::BadParameters;
  auto text = [&](const char* key) {
    return receipt.contains(key) && receipt[key].is_string() ? receipt[key].get<std::string>() : std::string();
  };
  const std::string transaction = text("TransactionID");
  const std::string product = text("ProductId");
  if (transaction.empty() || product != record.value("sku", std::string()) ||
      text("Signature") != platform::sdk::DeviceStore::ReceiptSignature(_receiptKey, transaction, product))
    return ErrorCodes::BadParameters;
  // The set is shared by all players and not keyed by player, so a transaction id is credited once
  // in total.
  if (!_transactions.insert(transaction).second) return 0;  // seen before: accepted, not credited again
  // A record carries up to three grants in numbered pairs. With "resource1" "wood" and "amount1"
  // 100, a balance of 500 becomes 600; a pair that is missing, "-" or not positive is skipped
  // without ending the loop.
  for (int i = 1; i <= 3; ++i) {
    const std::string resource = record.value("resource" + std::to_string(i), std::string("-"));
    const int32_t amount = record.value("amount" + std::to_string(i), 0);
    if (resource.empty() || resource == "-" || amount <= 0) continue;
    _resources[player][resource] += amount;
  }
  return 0;
}

ServerReply PurchaseServer::BuyInApp(const ServerRequest& request) {
  const Json& p = request.parameters;
  const std::string id = TextOf(p, "inApp");
  const std::string player = PlayerOf(request);
  std::lock_guard lock(_mutex);
  if (!_inApps.contains(id)) return ServerReply::Refused(ErrorCodes::InAppNotFound);
  if (const int32_t refused = Credit(player, _inApps[id], TextOf(p, "receipt"))) return ServerReply::Refused(refused);
  return ServerReply::Ok(Json{{"player", PlayerReply(player)}, {"prizes", Json::array()}});
}

// Needs the lock held. The key selects the table as well as naming the member: "sales" reads
// _sales, any other key reads _incrementalSales.
ServerReply PurchaseServer::SalesReply(const std::string& player, const char* key, const char* noneKey) const {
  const auto& table = std::string(key) == "sales" ? _sales : _incrementalSales;
  auto it = table.find(player);
  const Json sales = it == table.end() ? Json::object() : it->second;
  return ServerReply::Ok(Json{{"player", PlayerReply(player)}, {"dynamicData", Json{{key, sales}}}, {noneKey, sales.empty()}});
}

ServerReply PurchaseServer::BuyInGame(const ServerRequest& request) {
  const Json& p = request.parameters;
  const std::string id = p.contains("inGame") && p["inGame"].is_string() ? p["inGame"].get<std::string>() : "";
  std::lock_guard lock(_mutex);
  if (!_inGames.contains(id)) return ServerReply::Refused(ErrorCodes::InGameNotFound);
  const Json& record = _inGames[id];
  const std::string player = PlayerOf(request);
  const std::string resource = record.value("resource", std::string("-"));
  const int32_t amount = record.value("amount", 0);
  auto& held = _resources[player];
  // A resource the player never held is created here at 0, so any positive price is refused. The
  // test precedes both changes: a price of 50 against 30 held alters nothing, against 80 it leaves
  // 30. A price resource of "-" skips both the test and the charge.
  if (resource != "-" && held[resource] < amount) return ServerReply::Refused(ErrorCodes::InGameInsufficientResources);
  if (resource != "-") held[resource] -= amount;
  const std::string result = record.value("result_resource", std::string("-"));
  if (result != "-") held[result] += record.value("amount_result", 0);
  return ServerReply::Ok(Json{{"player", PlayerReply(player)}, {"prizes", Json::array()}});
}

int32_t PurchaseServer::Resource(const std::string& player, const std::string& resource) const {
  std::lock_guard lock(_mutex);
  auto it = _resources.find(player);
  if (it == _resources.end()) return 0;
  auto r = it->second.find(resource);
  return r == it->second.end() ? 0 : r->second;
}

void PurchaseServer::SetResource(const std::string& player, const std::string& resource, int32_t amount) {
  std::lock_guard lock(_mutex);
  _resources[player][resource] = amount;
}

// Replaces the player's whole set. Sales/Purchase looks up entries by sale id and reads each one's
// "in_app".
void PurchaseServer::SetSales(const std::string& player, Json sales) {
  std::lock_guard lock(_mutex);
  _sales[player] = std::move(sales);
}

void PurchaseServer::SetIncrementalSales(const std::string& player, Json sales) {
  std::lock_guard lock(_mutex);
  _incrementalSales[player] = std::move(sales);
}

// Counts distinct transaction ids, so a repeated receipt does not raise it.
size_t PurchaseServer::AcceptedTransactions() const {
  std::lock_guard lock(_mutex);
  return _transactions.size();
}

}  // namespace framework::testing
