#include "framework/server/testing/PurchaseServer.h"

#include <fstream>
#include <sstream>

#include "framework/server/testing/ReferenceGame.h"
#include "platform/sdk/store/DeviceStore.h"

namespace framework::testing {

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
      "Buy/InGame", [this](const ServerRequest& r, ReferenceServer&) { return BuyInGame(r); }, true);
}

std::string PurchaseServer::PlayerOf(const ServerRequest& request) const {
  const std::string user = _server.SessionUser(request.session);
  return user.empty() ? request.session : user;
}

PurchaseServer::Json PurchaseServer::PlayerReply(const std::string& player) const {
  Json resources = Json::object();
  if (auto it = _resources.find(player); it != _resources.end())
    for (const auto& [id, amount] : it->second) resources[id] = amount;
  return Json{{"resources", resources}};
}

ServerReply PurchaseServer::BuyInApp(const ServerRequest& request) {
  const Json& p = request.parameters;
  const std::string id = p.contains("inApp") && p["inApp"].is_string() ? p["inApp"].get<std::string>() : "";
  const std::string receiptText =
      p.contains("receipt") && p["receipt"].is_string() ? p["receipt"].get<std::string>() : "";
  std::lock_guard lock(_mutex);
  if (!_inApps.contains(id)) return ServerReply::Refused(ErrorCodes::InAppNotFound);
  const Json& record = _inApps[id];
  Json receipt;
  if (!platform::serial::ParseText(receiptText, receipt).ok() || !receipt.is_object())
    return ServerReply::Refused(ErrorCodes::BadParameters);
  auto text = [&](const char* key) {
    return receipt.contains(key) && receipt[key].is_string() ? receipt[key].get<std::string>() : std::string();
  };
  const std::string transaction = text("TransactionID");
  const std::string product = text("ProductId");
  if (transaction.empty() || product != record.value("sku", std::string()) ||
      text("Signature") != platform::sdk::DeviceStore::ReceiptSignature(_receiptKey, transaction, product))
    return ServerReply::Refused(ErrorCodes::BadParameters);
  const std::string player = PlayerOf(request);
  if (_transactions.insert(transaction).second) {
    for (int i = 1; i <= 3; ++i) {
      const std::string resource = record.value("resource" + std::to_string(i), std::string("-"));
      const int32_t amount = record.value("amount" + std::to_string(i), 0);
      if (resource.empty() || resource == "-" || amount <= 0) continue;
      _resources[player][resource] += amount;
    }
  }
  return ServerReply::Ok(Json{{"player", PlayerReply(player)}, {"prizes", Json::array()}});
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

size_t PurchaseServer::AcceptedTransactions() const {
  std::lock_guard lock(_mutex);
  return _transactions.size();
}

}  // namespace framework::testing
