#pragma once
// The purchase calls. "Buy/InApp" reports a real-money purchase with the store's receipt,
// which the server checks before it grants anything; "Buy/InGame" trades resources on the
// server. Their replies fill the live player profile and dynamic model, and read the prizes.
#include <string>
#include <string_view>
#include <vector>

#include "framework/meta/calls/ModelCall.h"
#include "framework/records/ChestRecords.h"

namespace framework {

// The session goes as it is when the call is made.
class CallInApp : public ModelCall<CallInApp, CallBase> {
 public:
  static constexpr std::string_view COMMAND = "Buy/InApp";

  std::vector<GachaPrizesModel> prizes;

  void inApp(std::string value) { AddParameter("inApp", std::move(value)); }
  void PurchaseContext(std::string value) { AddParameter("purchaseContext", std::move(value)); }
  void Idfa(std::string value) { AddParameter("idfa", std::move(value)); }
  void Quantity(std::string value) { AddParameter("quantity", std::move(value)); }
  void QuantityFloat(float value) { AddParameter("quantityFloat", value); }
  void QuantityStrign(std::string value) { AddParameter("quantityStrign", std::move(value)); }
  void CurrencyCode(std::string value) { AddParameter("currencyCode", std::move(value)); }
  void PackName(std::string value) { AddParameter("packName", std::move(value)); }
  // The store's receipt text, which the server checks.
  void Receipt(std::string value) { AddParameter("receipt", std::move(value)); }

  static void Describe(platform::serial::Fields<CallInApp>& f) {
    DescribeModels(f, Models::Player | Models::DynamicData);
    f("prizes", &CallInApp::prizes);
  }
};

// The session goes as it is when the call is sent.
class CallInGame : public ModelCall<CallInGame> {
 public:
  static constexpr std::string_view COMMAND = "Buy/InGame";
  static constexpr int32_t ERROR_INGAME_NOT_FOUND = 2;
  static constexpr int32_t ERROR_INGAME_INSUFFICIENT_RESOURCES = 3;

  std::vector<GachaPrizesModel> prizes;

  void inGame(std::string value) { AddParameter("inGame", std::move(value)); }
  void PurchaseContext(std::string value) { AddParameter("purchaseContext", std::move(value)); }

  static void Describe(platform::serial::Fields<CallInGame>& f) {
    DescribeModels(f, Models::Player | Models::DynamicData);
    f("prizes", &CallInGame::prizes);
  }
};

}  // namespace framework
