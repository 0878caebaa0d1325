/*
 * Keeps the player's sales in a registry rebuilt from the dynamic model and carries a purchase
 * through the device store and then the server. One shared Running record follows each purchase
 * through the store's and the server's callbacks until onSuccess or onFailure is called. Callbacks
 * that use the system hold a weak pointer to _alive and return early once it is destroyed. Inject
 * resolves the collaborators, so it has to run first; without a warehouse, store or call factory,
 * a purchase ends in onFailure.
 */
#include "framework/server/sales/SalesSystem.h"

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/purchases/InAppSystem.h"
#include "platform/di/Container.h"
#include "platform/system/Preferences.h"

namespace framework {

// State of one purchase, kept alive by the callbacks that capture it. It owns the sale, so
// rebuilding the registry while the store or server is still working can't take the sale away.
struct SalesSystem::Running {
  std::shared_ptr<ISale> sale;
  std::function<void(CallPurchaseSale&)> onSuccess;
  std::function<void()> onFailure;
  // Set once the outcome is decided. ServerFailure tests it, so the end hook and the failure
  // handler can't both report the same purchase.
  bool ended = false;
};

// Pending callbacks hold this as a plain pointer. They test both for an expired flag and for a
// false one, which also covers the time while the members are being destroyed.
SalesSystem::~SalesSystem() { *_alive = false; }

const char* SalesSystem::ToText(EError error) {
  switch (error) {
    case EError::NONE: return "NONE";
    case EError::NATIVE_CANCELED: return "NATIVE_CANCELED";
    case EError::NATIVE_ERROR: return "NATIVE_ERROR";
    case EError::SERVER_ERROR: return "SERVER_ERROR";
  }
  return "?";
}

void SalesSystem::Inject(platform::di::Container& container) {
  _callFactory = container.TryResolve<CallFactory>();
  _salesWarehouse = container.TryResolve<SalesWarehouse>();
  _gameDynamicModel = container.TryResolve<IGameDynamicModel>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  if (RestartManager* restart = container.TryResolve<RestartManager>().get()) _restartManager = restart;
  _nativeInAppSystem = container.TryResolve<INativeInAppSystem>();
  _userModel = container.TryResolve<UserModel>();
  _funnelSystem = container.TryResolve<IFunnelSystem>();
}

void SalesSystem::SetInactivityCheckDisabled(bool disabled) {
  if (RestartManager* restart = _restartManager.Get()) restart->SetInactivityCheckDisabled(disabled);
}

// Builds the registry from nothing each time, so a sale that has left the model also leaves the
// registry. Without a model the registry ends up empty.
void SalesSystem::RefreshWarehouses() {
  if (!_salesWarehouse) return;
  _salesWarehouse->Clear();
  if (!_gameDynamicModel) return;
  for (const std::string& id : _gameDynamicModel->Sales()) {
    auto record = _gameDynamicModel->GetSale(id);
    if (!record) continue;
    auto sale = std::make_shared<Sale>();
    sale->AssociateWith(record);
    _salesWarehouse->Register(id, sale);
    AssignSale(*sale);
  }
  _salesWarehouse->ResolveAllReferences();
}

// Sends the "Assigned" event for a sale whose id differs from the one stored under CURRENT_SALE,
// then stores its id. Only one id is remembered: a player with a single sale gets the event once,
// however often the registry is rebuilt.
void SalesSystem::AssignSale(const ISale& sale) {
  platform::IPreferences& preferences = platform::Preferences::Current();
  if (preferences.GetString(CURRENT_SALE, "") == sale.Id()) return;
  if (_analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(sale.Id(), std::map<std::string, std::string>{},
                                                                std::vector<std::string>{"Sales", "Assigned"}));
  preferences.SetString(CURRENT_SALE, sale.Id());
}

// Empties the model only. Callers follow it with RefreshWarehouses, which brings the registry into
// line.
void SalesSystem::RemoveAllSales() {
  if (!_gameDynamicModel) return;
  for (const std::string& id : _gameDynamicModel->Sales()) _gameDynamicModel->RemoveSale(id);
}

// Asks the server for the current sales, then rebuilds the registry from the model before calling
// onSuccess. The failure callback is shared because both the end hook and the failure handler need
// it.
void SalesSystem::Refresh(std::function<void()> onSuccess, std::function<void()> onFailure) {
  auto call = _callFactory ? _callFactory->Create<CallRefreshSales>() : nullptr;
  if (!call) {
    if (onFailure) onFailure();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // A refresh that nobody answers fails too, so the caller never waits forever.
  auto failure = std::make_shared<std::function<void()>>(std::move(onFailure));
  // Captures no this, so it needs no check of _alive.
  call->SetEndHook([failure](CallBase&, CallBase::eEnd end) {
    if ((end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped) && *failure) (*failure)();
  });
  call->Call(
      [this, alive, onSuccess](CallBase& done) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto& reply = static_cast<CallRefreshSales&>(done);
        LastServerErrorCode = reply.errorCode;
        // Has to come before RefreshWarehouses, which would otherwise register the ended sales
        // again from the model.
        if (reply.noSales) RemoveAllSales();
        RefreshWarehouses();
        if (onSuccess) onSuccess();
      },
      [this, alive, failure](CallBase& failed) {
        if (auto a = alive.lock(); !a || !*a) return;
        LastServerErrorCode = failed.errorCode;
        if (*failure) (*failure)();
      });
}

// Starts a purchase. An id that isn't registered fails before the error fields are reset, so they
// still describe the previous operation.
void SalesSystem::Purchase(const std::string& id, std::function<void(CallPurchaseSale&)> onSuccess,
                           std::function<void()> onFailure) {
  auto sale = _salesWarehouse ? _salesWarehouse->Find(id) : nullptr;
  if (!sale) {
    if (onFailure) onFailure();
    return;
  }
  LastServerErrorCode = 0;
  LastOperationError = EError::NONE;
  auto running = std::make_shared<Running>(Running{std::move(sale), std::move(onSuccess), std::move(onFailure)});
  PurchaseInAppInDevice(running);
}

void SalesSystem::PurchaseInAppInDevice(const std::shared_ptr<Running>& running) {
  // No record, no store, or the store busy with another purchase (which would drop this
  // one without an answer): a device failure at once.
  if (!running->sale->InApp() || !_nativeInAppSystem ||
      _nativeInAppSystem->lastPurchaseResult() == PURCHASE_RESULT::IN_PROCESS) {
    DeviceFailure(running, false);
    return;
  }
  // Turned off before the store is asked and on again as soon as it answers, before either outcome
  // is handled.
  SetInactivityCheckDisabled(true);
  std::weak_ptr<bool> alive = _alive;
  _nativeInAppSystem->Purchase(running->sale->InApp()->sku, [this, alive, running](PURCHASE_RESULT result) {
    if (auto a = alive.lock(); !a || !*a) return;
    SetInactivityCheckDisabled(false);
    if (result == PURCHASE_RESULT::SUCCESS) PurchaseSaleInServer(running);
    else DeviceFailure(running, result == PURCHASE_RESULT::CANCEL);
  });
}

// Ends a purchase that never reached the server. The error field is set before onFailure, so the
// caller can read the reason there. A cancel sends a design event, and a second one with the
// funnel id when the user's funnel is zero or more; other failures send an error event.
void SalesSystem::DeviceFailure(const std::shared_ptr<Running>& running, bool cancelled) {
  LastOperationError = cancelled ? EError::NATIVE_CANCELED : EError::NATIVE_ERROR;
  if (_analyticsProvider) {
    const std::string id = running->sale->Id();
    if (cancelled) {
      _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(id, std::map<std::string, std::string>{},
                                                                  std::vector<std::string>{"Sales", "Canceled"}));
      if (_userModel && _userModel->funnel >= 0)
        _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
            id, std::map<std::string, std::string>{},
            std::vector<std::string>{"Sales", _funnelSystem ? _funnelSystem->FunnelId() : "", "Canceled"}));
    } else {
      _analyticsProvider->SendEvent(std::make_shared<ErrorEvent>(
          "SALE_ERROR_NATIVE_ERROR", ErrorEvent::ESeverity::Info, "Failed to purchase sale with error NATIVE_ERROR"));
    }
  }
  running->ended = true;
  if (running->onFailure) running->onFailure();
}

// Ends a purchase the device store sold but the server didn't accept. ConfirmPurchase isn't called
// here, so the store still holds the purchase as pending.
void SalesSystem::ServerFailure(const std::shared_ptr<Running>& running, int32_t errorCode) {
  if (running->ended) return;
  running->ended = true;
  LastServerErrorCode = errorCode;
  LastOperationError = EError::SERVER_ERROR;
  if (_analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<ErrorEvent>(
        "SALE_ERROR_SERVER_ERROR", ErrorEvent::ESeverity::Error, "Failed to purchase sale with error SERVER_ERROR"));
  if (running->onFailure) running->onFailure();
}

void SalesSystem::PurchaseSaleInServer(const std::shared_ptr<Running>& running) {
  auto call = _callFactory ? _callFactory->Create<CallPurchaseSale>() : nullptr;
  if (!call) {
    // No call could be made, so there is no server code to pass on.
    ServerFailure(running, 0);
    return;
  }
  // Both pointers used here were checked in PurchaseInAppInDevice, and this method runs only from
  // that store's answer.
  const InAppStaticModel& inApp = *running->sale->InApp();
  call->saleId(running->sale->Id());
  call->inApp(inApp.id);
  InAppSystem::FillReport(*call, inApp, *_nativeInAppSystem);
  std::weak_ptr<bool> alive = _alive;
  call->SetEndHook([this, alive, running](CallBase& ended, CallBase::eEnd end) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped) ServerFailure(running, ended.errorCode);
  });
  // The success handler gets its own copy, since it needs the sku after this method has returned.
  const std::string sku = inApp.sku;
  call->Call(
      [this, alive, running, sku](CallBase& done) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto& reply = static_cast<CallPurchaseSale&>(done);
        // The model and registry are brought up to date before onSuccess, so the caller already
        // sees whether the sale is gone. The analytics still work because running holds the sale
        // itself.
        if (reply.noSales) RemoveAllSales();
        RefreshWarehouses();
        LastOperationError = EError::NONE;
        SendPurchaseAnalytics(*running->sale);
        running->ended = true;
        if (running->onSuccess) running->onSuccess(reply);
        // Only now, with the grant done, does the store let the purchase go.
        if (_nativeInAppSystem) _nativeInAppSystem->ConfirmPurchase(sku);
      },
      [this, alive, running](CallBase& failed) {
        if (auto a = alive.lock(); !a || !*a) return;
        ServerFailure(running, failed.errorCode);
      });
}

// Reports a completed sale as a business event with the store's price, a design event with the
// funnel id, and one resource event for each resource in the product. A product granting 1000
// coins gives one addition of 1000.
void SalesSystem::SendPurchaseAnalytics(const ISale& sale) const {
  if (!_analyticsProvider || !sale.InApp()) return;
  const InAppStaticModel& inApp = *sale.InApp();
  const NativeInApp entry = InAppSystem::EntryOf(*_nativeInAppSystem, inApp.sku);
  _analyticsProvider->SendEvent(std::make_shared<BusinessEvent>(inApp.code, inApp.id, entry.priceValue, entry.price(),
                                                                entry.currencyCode, "SALE", "", ""));
  _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(
      sale.Id(), std::map<std::string, std::string>{},
      std::vector<std::string>{"Sales", _funnelSystem ? _funnelSystem->FunnelId() : "", "Purchased"}));
  for (int32_t i = 0; i < inApp.GetResourcesCount(); ++i)
    _analyticsProvider->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, inApp.code, inApp.id,
                                                                  static_cast<float>(inApp.GetResourceAmount(i)),
                                                                  inApp.GetResourceType(i)));
}

}  // namespace framework
