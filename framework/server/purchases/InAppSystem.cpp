/*
 * Runs a purchase in two legs, first on the device store and then as a CallInApp report to the
 * server, and confirms it to the store only after the server's acceptance has been passed on.
 * Start leads through OnPurchaseFinished to RequestInApp, and one of the two CallPurchaseEvent
 * overloads records the result and calls the waiting callback. Purchases the store hands back go
 * through the _restored list instead and touch neither _lastPurchaseResult nor the caller's
 * callbacks. Callbacks given to the store and to the calls hold _alive weakly, so they leave a
 * destroyed component alone.
 */
#include "framework/server/purchases/InAppSystem.h"

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/SessionEvents.h"
#include "framework/server/CallUserController.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/adid/AdvertisingIdClient.h"
#include "platform/system/Application.h"

namespace framework {

std::string InAppSystem::GetIDFA() {
  try {
    const platform::sdk::AdvertisingIdInfo info = platform::sdk::AdvertisingIdClient::Shared().GetAdvertisingIdInfo();
    if (!info.limitAdTracking && !info.id.empty()) return info.id;
  } catch (const platform::sdk::AdvertisingIdError&) {
  }
  // This names a model, not a device: two phones of one model send the same text.
  return platform::Application::DeviceModel();
}

std::string InAppSystem::GetIDFV() { return platform::Application::DeviceUniqueIdentifier(); }

// The codes -1 and -2 are those OnPurchaseFinished writes into a call that was never sent, so the
// store's outcome survives the trip: CANCEL becomes -1 there and CANCEL again here.
PURCHASE_RESULT InAppSystem::ResultOf(int32_t callResult) {
  switch (callResult) {
    case CallBase::RESULT_OK: return PURCHASE_RESULT::SUCCESS;
    case -1: return PURCHASE_RESULT::CANCEL;
    case -2: return PURCHASE_RESULT::PURCHASING_UNAVAILABLE;
    default: return PURCHASE_RESULT::ERROR;
  }
}

void InAppSystem::Inject(platform::di::Container& container) {
  _nativeInAppSystem = container.TryResolve<INativeInAppSystem>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  if (RestartManager* restart = container.TryResolve<RestartManager>().get()) _restartManager = restart;
  _callFactory = container.TryResolve<CallFactory>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _gameData = container.TryResolve<IGameStaticModel>();
  _serverSettings = container.TryResolve<CoreServerSettings>();
  if (_messageBus) {
    _onUserLoaded = _messageBus->Connect<EventUserLoaded>(this, &InAppSystem::OnUserLoaded);
    _onLoginOk = _messageBus->Connect<LoginOkEvent>(this, &InAppSystem::OnLoginOk);
  }
  // Installed last, because ReportRestored reads _gameData and _serverSettings, which must be
  // resolved before a purchase is handed over.
  if (_nativeInAppSystem) {
    std::weak_ptr<bool> alive = _alive;
    _nativeInAppSystem->SetRestoredPurchaseHandler([this, alive](const std::string& sku) {
      if (auto a = alive.lock(); a && *a) ReportRestored(sku);
    });
  }
}

// Clearing the flag first turns callbacks still in flight into no-ops; removing the handler then
// keeps the store from holding a lambda that points here.
void InAppSystem::OnDestroyed() {
  *_alive = false;
  _onUserLoaded.Dispose();
  _onLoginOk.Dispose();
  if (_nativeInAppSystem) _nativeInAppSystem->SetRestoredPurchaseHandler(nullptr);
}

// Sets up nothing and only resets the last result. Call it while no purchase runs, since it would
// lift the IN_PROCESS guard of both Purchase overloads.
void InAppSystem::Initialize() { _lastPurchaseResult = PURCHASE_RESULT::SUCCESS; }

void InAppSystem::Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                           OnPurchase purchaseFinishedAction) {
  // A request made while another runs is dropped and its callback is never called; the running
  // purchase keeps its own.
  if (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) return;
  _purchaseFinishedAction = std::move(purchaseFinishedAction);
  _onPurchaseEnds = nullptr;
  Start(std::move(inApp), context);
}

void InAppSystem::Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                           OnPurchaseEnds onPurchaseEnds) {
  if (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) return;
  // Later steps choose how to report the end by whether _onPurchaseEnds is set, so each overload
  // clears the other's callback. A null one passed here ends the purchase without calling anybody.
  _onPurchaseEnds = std::move(onPurchaseEnds);
  _purchaseFinishedAction = nullptr;
  Start(std::move(inApp), context);
}

void InAppSystem::Start(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context) {
  if (!inApp) throw platform::MisuseError("InAppSystem::Purchase: no in-app record");
  _inApp = std::move(inApp);
  _context = context;
  // The device store runs one purchase at a time and ignores a second; failing here keeps
  // this caller from waiting forever.
  const bool storeBusy = _nativeInAppSystem && _nativeInAppSystem->lastPurchaseResult() == PURCHASE_RESULT::IN_PROCESS;
  if (!_nativeInAppSystem || !_nativeInAppSystem->areNativeInAppsLoaded() || storeBusy) {
    _lastPurchaseResult = PURCHASE_RESULT::ERROR;
    OnPurchaseFinished(PURCHASE_RESULT::ERROR);
    return;
  }
  // Set before the store is asked, so an immediate answer is not overwritten. It stays through the
  // server report too, which turns away a second Purchase until the outcome is known.
  _lastPurchaseResult = PURCHASE_RESULT::IN_PROCESS;
  // Disabled for the whole purchase; both CallPurchaseEvent overloads enable the check again, so
  // every end after this point must pass through one of them.
  if (RestartManager* restart = _restartManager.Get()) restart->SetInactivityCheckDisabled(true);
  const auto& table = _nativeInAppSystem->nativeInApps();
  // A sku missing from the product table only skips this event; the store is still asked to sell
  // it.
  if (auto it = table.find(_inApp->sku); it != table.end() && _analyticsProvider)
    _analyticsProvider->SendEvent(std::make_shared<CheckoutInitiatedEvent>(_inApp->code, _inApp->id,
                                                                           it->second.priceValue,
                                                                           it->second.currencyCode));
  std::weak_ptr<bool> alive = _alive;
  _nativeInAppSystem->Purchase(_inApp->sku, [this, alive](PURCHASE_RESULT result) {
    if (auto a = alive.lock(); a && *a) OnPurchaseFinished(result);
  });
}

void InAppSystem::OnPurchaseFinished(PURCHASE_RESULT result) {
  // The store's success is only half of the purchase: nothing is told to the caller until the
  // server has answered the report.
  if (result == PURCHASE_RESULT::SUCCESS) {
    RequestInApp();
    return;
  }
  if (_onPurchaseEnds) {
    // This caller expects a CallInApp even though none was sent, so one is made just to carry the
    // result code, without the factory if need be.
    std::shared_ptr<CallInApp> call = _callFactory ? _callFactory->Create<CallInApp>() : nullptr;
    if (!call) call = std::make_shared<CallInApp>();
    call->result = result == PURCHASE_RESULT::PURCHASING_UNAVAILABLE ? -2
                   : result == PURCHASE_RESULT::CANCEL               ? -1
                                                                     : CallBase::RESULT_CALL_ERROR;
    CallPurchaseEvent(*call);
  } else {
    CallPurchaseEvent(_nativeInAppSystem ? _nativeInAppSystem->lastPurchaseResult() : PURCHASE_RESULT::ERROR);
  }
}

NativeInApp InAppSystem::EntryOf(const INativeInAppSystem& store, const std::string& sku) {
  const auto& table = store.nativeInApps();
  auto it = table.find(sku);
  // Returned by value, so the caller's entry does not depend on the table staying unchanged.
  return it == table.end() ? NativeInApp() : it->second;
}

// Must run before ConfirmPurchase, because the store gives a receipt only for an unconfirmed
// purchase. A sku missing from the table still makes a report, with an empty entry's price and
// currency, as the receipt is looked up separately.
void InAppSystem::FillReport(CallInApp& call, const InAppStaticModel& inApp, const INativeInAppSystem& store) {
  const NativeInApp entry = EntryOf(store, inApp.sku);
  call.Idfa(GetIDFA());
  call.Quantity(FormatQuantity(entry.priceValue));
  call.QuantityFloat(entry.priceValue);
  call.QuantityStrign(entry.price());
  call.CurrencyCode(entry.currencyCode);
  call.PackName(inApp.id);
  call.Receipt(store.ReceiptOf(inApp.sku));
}

// Returns null when there is no factory or it makes no CallInApp. The store must be present; both
// callers run only for purchases that the store has sold or handed over.
std::shared_ptr<CallInApp> InAppSystem::MakeReport(const InAppStaticModel& inApp, const std::string& context) const {
  std::shared_ptr<CallInApp> call = _callFactory ? _callFactory->Create<CallInApp>() : nullptr;
  if (!call) return nullptr;
  call->inApp(inApp.id);
  call->PurchaseContext(context);
  FillReport(*call, inApp, *_nativeInAppSystem);
  return call;
}

void InAppSystem::RequestInApp() {
  std::shared_ptr<CallInApp> call = MakeReport(*_inApp, _context);
  if (!call) {
    platform::Log::Error("InAppSystem: no CallInApp is registered; the purchase stays with the store");
    if (_onPurchaseEnds) {
      // Carries the failure to a caller that expects a call; it is never sent.
      auto unsent = std::make_shared<CallInApp>();
      unsent->result = CallBase::RESULT_FATAL_ERROR;
      CallPurchaseEvent(*unsent);
    } else {
      CallPurchaseEvent(PURCHASE_RESULT::ERROR);
    }
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // Captured by value, because the caller's callback may start another purchase and replace _inApp
  // before ConfirmPurchase runs.
  const std::string sku = _inApp->sku;
  // Blocked on an invalid session or dropped by the engine: no callback comes, so the
  // purchase ends here, as a failure.
  call->SetEndHook([this, alive](CallBase& ended, CallBase::eEnd end) {
    auto a = alive.lock();
    if (!a || !*a) return;
    // Other ends are left to the two callbacks given to Call; handling them here as well would end
    // the purchase twice.
    if (end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped) {
      auto& report = static_cast<CallInApp&>(ended);
      // A call that never got an answer may still hold RESULT_OK, which ResultOf would turn into
      // SUCCESS.
      if (report.result == CallBase::RESULT_OK) report.result = CallBase::RESULT_FATAL_ERROR;
      if (_onPurchaseEnds) CallPurchaseEvent(report);
      else CallPurchaseEvent(PURCHASE_RESULT::ERROR);
    }
  });
  call->Call(
      [this, alive, sku](CallBase& done) {
        auto a = alive.lock();
        if (!a || !*a) return;
        const std::shared_ptr<const InAppStaticModel> inApp = _inApp;
        const std::string context = _context;
        SendEventsToAnalytics(*inApp, context);
        if (_onPurchaseEnds) CallPurchaseEvent(static_cast<CallInApp&>(done));
        else CallPurchaseEvent(PURCHASE_RESULT::SUCCESS);
        // Only now, with the grant done, does the store let the purchase go.
        if (_nativeInAppSystem) _nativeInAppSystem->ConfirmPurchase(sku);
      },
      [this, alive](CallBase& failed) {
        // There is no ConfirmPurchase on this path, so the store keeps the purchase and can hand
        // it over again.
        auto a = alive.lock();
        if (!a || !*a) return;
        if (_onPurchaseEnds) CallPurchaseEvent(static_cast<CallInApp&>(failed));
        else CallPurchaseEvent(PURCHASE_RESULT::ERROR);
      });
}

// Sent once the server has accepted a purchase, for bought and restored ones alike; the context
// tells them apart, being RESTORE_CONTEXT for the latter.
void InAppSystem::SendEventsToAnalytics(const InAppStaticModel& inApp, const std::string& context) const {
  if (!_analyticsProvider) return;
  const NativeInApp entry = EntryOf(*_nativeInAppSystem, inApp.sku);
  _analyticsProvider->SendEvent(
      std::make_shared<DesignEvent>(inApp.id, std::map<std::string, std::string>{},
                                    std::vector<std::string>{context, "InApp"}));
  _analyticsProvider->SendEvent(std::make_shared<BusinessEvent>(inApp.code, inApp.id, entry.priceValue, entry.price(),
                                                                entry.currencyCode, context, "", ""));
  for (int32_t i = 0; i < inApp.GetResourcesCount(); ++i) {
    const std::string type = inApp.GetResourceType(i);
    const int32_t amount = inApp.GetResourceAmount(i);
    // Slots that grant nothing are skipped: an amount of 0 or less, or a type that is empty or
    // "-". An amount of 500 with a real type is sent as one Addition of 500.
    if (amount <= 0 || type.empty() || type == "-") continue;
    _analyticsProvider->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, context, inApp.id,
                                                                  static_cast<float>(amount), type));
  }
}

void InAppSystem::CallPurchaseEvent(PURCHASE_RESULT result) {
  if (RestartManager* restart = _restartManager.Get()) restart->SetInactivityCheckDisabled(false);
  _lastPurchaseResult = result;
  // Taken out of the member before it is called, so a callback stored by a purchase started inside
  // it is not wiped afterwards.
  OnPurchase callback = std::move(_purchaseFinishedAction);
  _purchaseFinishedAction = nullptr;
  if (callback) callback(result);
}

void InAppSystem::CallPurchaseEvent(CallInApp& call) {
  if (RestartManager* restart = _restartManager.Get()) restart->SetInactivityCheckDisabled(false);
  // ResultOf never gives IN_PROCESS, and the result is stored before the callback runs, so the
  // callback can start the next purchase.
  _lastPurchaseResult = ResultOf(call.result);
  OnPurchaseEnds callback = std::move(_onPurchaseEnds);
  _onPurchaseEnds = nullptr;
  if (callback) callback(call);
}

void InAppSystem::ReportRestored(const std::string& sku) {
  std::shared_ptr<const InAppStaticModel> inApp;
  if (_gameData)
    for (const std::string& id : _gameData->InApps())
      if (auto record = _gameData->GetInApp(id); record && record->sku == sku) {
        // The store knows only the sku, so the record is found by search; if several records share
        // a sku, the first in InApps() order is taken.
        inApp = record;
        break;
      }
  if (!inApp) {
    platform::Log::Error("InAppSystem: the store handed over " + platform::Printable(sku) +
                         ", which no in-app record sells; it stays with the store");
    return;
  }
  // Queued even when a session is open, since SendRestored finds its entry in this list to release
  // or remove it.
  _restored.push_back({inApp, sku, false});
  ReportWaiting();
}

void InAppSystem::ReportWaiting() {
  if (!_serverSettings || _serverSettings->session().empty()) return;  // until the login
  for (Restored& restored : _restored) {
    // Both login events lead here, so this flag keeps a purchase whose report is on its way from
    // being sent a second time.
    if (restored.reporting) continue;
    restored.reporting = true;
    SendRestored(restored.inApp, restored.sku);
  }
}

void InAppSystem::SendRestored(const std::shared_ptr<const InAppStaticModel>& inApp, const std::string& sku) {
  std::shared_ptr<CallInApp> call = MakeReport(*inApp, RESTORE_CONTEXT);
  // Reported again after the next login, unless the server accepted it.
  auto unmark = [this, sku] {
    for (Restored& restored : _restored)
      if (restored.sku == sku && restored.reporting) {
        restored.reporting = false;
        return;
      }
  };
  if (!call) {
    unmark();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // These two ends bring neither callback, so without this the entry would stay marked and no
  // later login would report it.
  call->SetEndHook([alive, unmark](CallBase&, CallBase::eEnd end) {
    auto a = alive.lock();
    if (a && *a && (end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped)) unmark();
  });
  call->Call(
      [this, alive, inApp, sku](CallBase& done) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // The server has accepted it, so the entry goes and later logins do not report it again.
        for (auto it = _restored.begin(); it != _restored.end(); ++it)
          if (it->sku == sku && it->reporting) {
            _restored.erase(it);
            break;
          }
        SendEventsToAnalytics(*inApp, RESTORE_CONTEXT);
        // The event shares ownership of the finished call, so a subscriber may keep it after this
        // callback returns.
        if (_messageBus)
          _messageBus->Notify(
              EventRestoredInAppPurchase(inApp, std::static_pointer_cast<CallInApp>(done.shared_from_this())));
        if (_nativeInAppSystem) _nativeInAppSystem->ConfirmPurchase(sku);
      },
      [alive, unmark, sku](CallBase& failed) {
        platform::Log::Warning("InAppSystem: the report of " + platform::Printable(sku) +
                               " failed with result " + std::to_string(failed.result) + "; it stays with the store");
        // The warning above needs only captured values, but unmark reaches into the component and
        // so waits for this check.
        auto a = alive.lock();
        if (a && *a) unmark();
      });
}

}  // namespace framework
