#pragma once
// The device store's half of a purchase, without a store: the product table, the state of
// the running purchase, its tries and the routine that waits for its outcome.
// NativeInAppSystemStore fills it from the platform store.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/RestartManager.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace framework {

class IAnalyticsProvider;

class NativeInAppSystem : public platform::Component, public INativeInAppSystem, public platform::di::IInjectable {
 public:
  const InAppSettings& settings() const override { return *_settings; }
  const std::map<std::string, NativeInApp>& nativeInApps() const override { return _nativeInApps; }
  const std::map<std::string, std::shared_ptr<INativeSubscription>>& nativeSubcriptions() const override {
    return _nativeSubcriptions;
  }
  bool areNativeInAppsLoaded() const override { return _areNativeInAppsLoaded; }
  PURCHASE_RESULT lastPurchaseResult() const override { return _lastPurchaseResult; }
  const std::vector<std::string>& Skus() const override { return _skus; }

  // How long a purchase waits for the store's answer, in network time; then it is an ERROR.
  static constexpr double PURCHASE_WAIT_LIMIT_SECONDS = 600;

  void Initialize(std::function<void()> started) override;
  void RequestInAppsData() override;
  void Purchase(const std::string& sku, OnPurchase newPurchaseCallback) override;

  // Waits `time` seconds, then RequestInAppsData.
  platform::Routine RetryRequestInAppsData(float time);
  void StopWaitForPurchase();

  void Inject(platform::di::Container& container) override;

 protected:
  virtual void DoPurchase(const std::string& productId) = 0;
  void OnDestroyed() override;

  void ForcePurchase(const std::string& productId);
  void SetLastPurchaseResult(PURCHASE_RESULT result) { _lastPurchaseResult = result; }
  const std::string& LastPurchaseSku() const { return _lastPurchaseSku; }
  bool PurchaseRunning() const { return _lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS; }
  void SendDesignEvent(const std::string& moment, std::map<std::string, std::string> parameters);
  void SendError(const std::string& name, int32_t severity, const std::string& message);

  std::shared_ptr<const InAppSettings> _settings;
  std::map<std::string, NativeInApp> _nativeInApps;
  std::map<std::string, std::shared_ptr<INativeSubscription>> _nativeSubcriptions;
  bool _areNativeInAppsLoaded = false;
  std::shared_ptr<IAnalyticsProvider> analyticsProvider;
  platform::Ref<RestartManager> _restartManager;

 private:
  platform::Routine WaitForPurchase();
  platform::Routine WaitAndEnableMinimizedCheck();

  bool _tablesCreated = false;
  PURCHASE_RESULT _lastPurchaseResult = PURCHASE_RESULT::ERROR;
  std::vector<std::string> _skus;
  int32_t _tries = 0;
  std::string _lastPurchaseSku;
  float _retryDelay = 0;
  platform::RoutineHandle _waitForPurchaseRoutine;
  OnPurchase _purchaseCallback;
  platform::di::Container* _container = nullptr;
};

}  // namespace framework
