#pragma once
// The real-money purchase service: buys an in-app record's product on the device store,
// reports it to the server with the store's receipt, and hands the outcome to the caller.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/server/purchases/PurchaseCalls.h"
#include "framework/server/purchases/PurchaseResult.h"

namespace framework {

using OnPurchaseEnds = std::function<void(CallInApp&)>;

// A purchase the store handed over while none of its product ran (one left unconfirmed
// by an earlier run, say), accepted by the server: the purchase dispatcher grants it. The
// store is told it is complete once every subscriber has returned.
struct EventRestoredInAppPurchase : IMessageBusEvent {
  EventRestoredInAppPurchase(std::shared_ptr<const InAppStaticModel> inApp_, std::shared_ptr<CallInApp> call_)
      : inApp(std::move(inApp_)), call(std::move(call_)) {}
  std::shared_ptr<const InAppStaticModel> inApp;
  std::shared_ptr<CallInApp> call;
};

class IInAppSystem {
 public:
  virtual ~IInAppSystem() = default;
  virtual std::shared_ptr<const InAppStaticModel> InApp() const = 0;
  virtual PURCHASE_RESULT LastPurchaseResult() const = 0;
  virtual void Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                        OnPurchase purchaseFinishedAction) = 0;
  virtual void Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                        OnPurchaseEnds onPurchaseEnds) = 0;
  virtual void Initialize() = 0;
};

}  // namespace framework
