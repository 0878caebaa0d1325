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
  // Reads the records of the assets' bundle; registers the commands on the server.
  explicit PurchaseServer(ReferenceServer& server);
  PurchaseServer(const PurchaseServer&) = delete;
  PurchaseServer& operator=(const PurchaseServer&) = delete;

  // What a player holds of a resource on the server (credits and trades).
  int32_t Resource(const std::string& player, const std::string& resource) const;
  void SetResource(const std::string& player, const std::string& resource, int32_t amount);
  size_t AcceptedTransactions() const;

 private:
  using Json = platform::serial::Json;

  ServerReply BuyInApp(const ServerRequest& request);
  ServerReply BuyInGame(const ServerRequest& request);
  std::string PlayerOf(const ServerRequest& request) const;
  Json PlayerReply(const std::string& player) const;

  ReferenceServer& _server;
  std::string _receiptKey;
  Json _inApps = Json::object();
  Json _inGames = Json::object();
  mutable std::mutex _mutex;
  std::map<std::string, std::map<std::string, int32_t>> _resources;  // by player
  std::set<std::string> _transactions;
};

}  // namespace framework::testing
