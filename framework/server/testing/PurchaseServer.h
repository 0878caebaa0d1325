#pragma once
// The purchase commands on the loopback reference server, over the bundle's in-app and
// in-game records and a ledger per player (the session's user, else the session):
//
//   "Buy/InApp"   "inApp" and the store's "receipt": the receipt must carry the store's
//                 signature (under the settings' receiptKey) and the record's sku as its
//                 product, else result 2 with BadParameters and nothing is granted; a
//                 transaction accepted before is answered as accepted again, credited once
//   "Buy/InGame"  "inGame": InGameNotFound, InGameInsufficientResources, or the resources
//                 moved
//   "Sales/Refresh", "Sales/Purchase"   the player's sales in "dynamicData", "noSales"
//                 when none is left; a purchase names "saleId" (SaleNotFound) and is
//                 checked, credited once and answered like "Buy/InApp", and ends the sale
//   "IncrementalSales/Refresh", "…/Purchase"   the same for incremental sales, a purchase
//                 counted against the sale's limit
//
// All of it is guarded by one lock: handlers run on the server's thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "framework/server/testing/ReferenceServer.h"

namespace framework::testing {

class PurchaseServer {
 public:
  using Json = platform::serial::Json;

  // Reads the records of the assets' bundle; registers the commands on the server.
  explicit PurchaseServer(ReferenceServer& server);
  PurchaseServer(const PurchaseServer&) = delete;
  PurchaseServer& operator=(const PurchaseServer&) = delete;

  // What a player holds of a resource on the server (credits and trades).
  int32_t Resource(const std::string& player, const std::string& resource) const;
  void SetResource(const std::string& player, const std::string& resource, int32_t amount);
  size_t AcceptedTransactions() const;
  // The player's sales and incremental sales as the dynamic model holds them: records by id.
  void SetSales(const std::string& player, Json sales);
  void SetIncrementalSales(const std::string& player, Json sales);

 private:
  ServerReply BuyInApp(const ServerRequest& request);
  ServerReply BuyInGame(const ServerRequest& request);
  // The receipt's check and the one credit of its transaction; an error code, or 0.
  int32_t Credit(const std::string& player, const Json& record, const std::string& receiptText);
  ServerReply SalesReply(const std::string& player, const char* key, const char* noneKey) const;
  std::string PlayerOf(const ServerRequest& request) const;
  Json PlayerReply(const std::string& player) const;

  ReferenceServer& _server;
  std::string _receiptKey;
  Json _inApps = Json::object();
  Json _inGames = Json::object();
  mutable std::mutex _mutex;
  std::map<std::string, std::map<std::string, int32_t>> _resources;  // by player
  std::set<std::string> _transactions;
  std::map<std::string, Json> _sales;             // by player
  std::map<std::string, Json> _incrementalSales;  // by player
};

}  // namespace framework::testing
