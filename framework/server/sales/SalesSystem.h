#pragma once
// The sales service: a registry of the player's sales built from the dynamic model, their
// refresh from the server, and the purchase of one: the device store sells the sale's
// product, then "Sales/Purchase" reports it with the store's receipt. As with any
// real-money purchase, the store is told the purchase is complete only once the server
// accepted it and onSuccess returned. Every Purchase ends with exactly one callback, also
// when the device store is busy with another purchase or the report is never answered.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/boot/RestartManager.h"
#include "framework/kernel/data/FunnelSystem.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "framework/server/sales/SaleCalls.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"

namespace framework {

class IAnalyticsProvider;
class CallFactory;

class ISalesSystem {
 public:
  virtual ~ISalesSystem() = default;
  virtual void Purchase(const std::string& id, std::function<void(CallPurchaseSale&)> onSuccess,
                        std::function<void()> onFailure) = 0;
  virtual void Refresh(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
  virtual void RefreshWarehouses() = 0;
  virtual void Initialize() = 0;
};

class SalesSystem : public ISalesSystem, public platform::di::IInjectable {
 public:
  enum class EError : int32_t { NONE, NATIVE_CANCELED, NATIVE_ERROR, SERVER_ERROR };
  static constexpr const char* CURRENT_SALE = "CURRENT_SALE";

  ~SalesSystem() override;

  void Purchase(const std::string& id, std::function<void(CallPurchaseSale&)> onSuccess,
                std::function<void()> onFailure) override;
  void Refresh(std::function<void()> onSuccess, std::function<void()> onFailure) override;
  void RefreshWarehouses() override;
  void Initialize() override { LastOperationError = EError::NONE; }

  void Inject(platform::di::Container& container) override;

  EError LastOperationError = EError::NONE;
  int32_t LastServerErrorCode = 0;

  static const char* ToText(EError error);

 private:
  struct Running;
  void AssignSale(const ISale& sale);
  void PurchaseInAppInDevice(const std::shared_ptr<Running>& running);
  void PurchaseSaleInServer(const std::shared_ptr<Running>& running);
  void DeviceFailure(const std::shared_ptr<Running>& running, bool cancelled);
  void ServerFailure(const std::shared_ptr<Running>& running, int32_t errorCode);
  void RemoveAllSales();
  void SendPurchaseAnalytics(const ISale& sale) const;
  void SetInactivityCheckDisabled(bool disabled);

  std::shared_ptr<CallFactory> _callFactory;
  std::shared_ptr<SalesWarehouse> _salesWarehouse;
  std::shared_ptr<IGameDynamicModel> _gameDynamicModel;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  platform::Ref<RestartManager> _restartManager;
  std::shared_ptr<INativeInAppSystem> _nativeInAppSystem;
  std::shared_ptr<UserModel> _userModel;
  std::shared_ptr<IFunnelSystem> _funnelSystem;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework
