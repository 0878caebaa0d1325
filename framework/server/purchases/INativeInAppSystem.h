#pragma once
// The device store as the purchase services see it: the product table, one store purchase
// at a time, and the confirmation of a processed purchase.
//
// A processed purchase stays unconfirmed on the store until ConfirmPurchase: the caller
// confirms only once the server has accepted the purchase and its grant is done, so a
// failed report or a crash leaves it with the store, which hands it over again at the
// next initialization. A purchase the store hands over while none of its product runs
// goes to the restored-purchase handler.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/server/purchases/NativeInApp.h"
#include "framework/server/purchases/PurchaseResult.h"

namespace framework {

class INativeInAppSystem {
 public:
  using RestoredPurchaseHandler = std::function<void(const std::string& sku)>;

  virtual ~INativeInAppSystem() = default;
  virtual const InAppSettings& settings() const = 0;
  virtual const std::map<std::string, NativeInApp>& nativeInApps() const = 0;
  virtual const std::map<std::string, std::shared_ptr<INativeSubscription>>& nativeSubcriptions() const = 0;
  virtual bool areNativeInAppsLoaded() const = 0;
  virtual PURCHASE_RESULT lastPurchaseResult() const = 0;
  virtual const std::vector<std::string>& Skus() const = 0;
  // Prepares the tables and starts the store; `started` runs once the store's
  // initialization has been started (not when the products have arrived).
  virtual void Initialize(std::function<void()> started) = 0;
  virtual void RequestInAppsData() = 0;
  // Ignored, without a callback, while a purchase is IN_PROCESS.
  virtual void Purchase(const std::string& sku, OnPurchase newPurchaseCallback) = 0;
  virtual bool HasPurchased(const std::string& sku) const = 0;

  // The receipt of the processed, unconfirmed purchase of the sku; empty for none.
  virtual std::string ReceiptOf(const std::string& sku) const = 0;
  // Tells the store the processed purchase of the sku is complete; false for none.
  virtual bool ConfirmPurchase(const std::string& sku) = 0;
  // Skus of the processed purchases not yet confirmed.
  virtual std::vector<std::string> UnconfirmedPurchases() const = 0;
  virtual void SetRestoredPurchaseHandler(RestoredPurchaseHandler handler) = 0;
};

}  // namespace framework
