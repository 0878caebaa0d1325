#pragma once
// The device store over the platform store: initializes it, fills the product table from
// its products, starts its purchases and answers its callbacks.
//
// A processed purchase is answered Pending and kept here with its receipt until the
// caller confirms it (ConfirmPurchase); only the running purchase's own product marks it
// SUCCESS. Any other processed product goes to the restored-purchase handler.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/server/purchases/NativeInAppSystem.h"
#include "platform/sdk/store/DeviceStore.h"

namespace framework {

// An optional listener found in the active scene.
class INativeInAppEventsListener {
 public:
  virtual ~INativeInAppEventsListener() = default;
  virtual void OnNativeInAppInitialized() = 0;
  virtual void OnNativeInAppInitializeFailed() = 0;
};

class NativeInAppSystemStore : public NativeInAppSystem, public platform::sdk::IStoreListener {
 public:
  void Initialize(std::function<void()> started) override;
  bool HasPurchased(const std::string& sku) const override;
  std::string ReceiptOf(const std::string& sku) const override;
  bool ConfirmPurchase(const std::string& sku) override;
  std::vector<std::string> UnconfirmedPurchases() const override;
  void SetRestoredPurchaseHandler(RestoredPurchaseHandler handler) override { _restored = std::move(handler); }

  void Inject(platform::di::Container& container) override;

  // The platform store's callbacks.
  void OnInitialized(platform::sdk::DeviceStore& store) override;
  void OnInitializeFailed(platform::sdk::InitFailureReason reason) override;
  void OnInitializeFailed(platform::sdk::InitFailureReason reason, const std::string& message) override;
  platform::sdk::PurchaseProcessingResult ProcessPurchase(const platform::sdk::StoreProduct& product) override;
  void OnPurchaseFailed(const platform::sdk::StoreProduct& product, platform::sdk::PurchaseFailureReason reason) override;

 protected:
  void DoPurchase(const std::string& productId) override;
  void OnDestroyed() override;

 private:
  void SetNativeInApps();
  void SetSubscription(const platform::sdk::StoreProduct& product);
  void OnPurchaseCanceled(const platform::sdk::StoreProduct& product);
  void OnPurchaseFailedInternal(const platform::sdk::StoreProduct& product, platform::sdk::PurchaseFailureReason reason);
  INativeInAppEventsListener* FindNativeInAppListenerInScene() const;

  std::shared_ptr<platform::sdk::DeviceStore> _controller;  // the store; its products once initialized
  bool _initialized = false;
  std::optional<std::map<std::string, std::string>> _introductory_info_dict;
  std::map<std::string, platform::sdk::StoreProduct> _unconfirmed;  // by sku
  RestoredPurchaseHandler _restored;
};

}  // namespace framework
