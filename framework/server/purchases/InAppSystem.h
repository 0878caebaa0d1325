#pragma once
// The real-money purchase service, and the two device identifiers that the server calls of
// registration, login and purchases send.
//
// A purchase the store sold stays unconfirmed on the store until the server has accepted
// its report ("Buy/InApp", with the store's receipt) and the caller's callback has
// returned; a failed report leaves it with the store, which hands it over again at its
// next initialization, and it is reported then (EventRestoredInAppPurchase). A report that
// calls back nobody (blocked on an invalid session, dropped by the engine) ends as ERROR.
//
// The store hands purchases back as it starts, which may be before the login: a handed-back
// purchase is reported once a session is open (at once, or at the next EventUserLoaded or
// LoginOkEvent), and again after each later login while the server has not accepted it.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/RestartManager.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/INativeInAppSystem.h"
#include "platform/di/Injectable.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

class IAnalyticsProvider;
class IGameStaticModel;
class CallFactory;
class CoreServerSettings;
struct EventUserLoaded;
struct LoginOkEvent;

class InAppSystem : public platform::Component, public IInAppSystem, public platform::di::IInjectable {
 public:
  static constexpr const char* RESTORE_CONTEXT = "Restore";

  std::shared_ptr<const InAppStaticModel> InApp() const override { return _inApp; }
  PURCHASE_RESULT LastPurchaseResult() const override { return _lastPurchaseResult; }
  void Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                OnPurchase purchaseFinishedAction) override;
  void Purchase(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context,
                OnPurchaseEnds onPurchaseEnds) override;
  void Initialize() override;

  void Inject(platform::di::Container& container) override;

  // The device's advertising id through the platform's bridge; the device model name when
  // ad tracking is limited, the id is empty or the lookup fails.
  static std::string GetIDFA();
  // The platform's unique identifier of the device.
  static std::string GetIDFV();

  // What a call's result means for LastPurchaseResult.
  static PURCHASE_RESULT ResultOf(int32_t callResult);
  // The product table's entry of the sku; an empty one when the table has none.
  static NativeInApp EntryOf(const INativeInAppSystem& store, const std::string& sku);
  // The report's product keys of a purchase the store sold: the record, the device's
  // advertising id, the entry's price and currency, and the store's receipt.
  static void FillReport(CallInApp& call, const InAppStaticModel& inApp, const INativeInAppSystem& store);

 protected:
  void OnDestroyed() override;

 private:
  void Start(std::shared_ptr<const InAppStaticModel> inApp, const std::string& context);
  void OnPurchaseFinished(PURCHASE_RESULT result);
  void RequestInApp();
  // Fills a report of the record's product; false when the factory has no CallInApp.
  std::shared_ptr<CallInApp> MakeReport(const InAppStaticModel& inApp, const std::string& context) const;
  void SendEventsToAnalytics(const InAppStaticModel& inApp, const std::string& context) const;
  void CallPurchaseEvent(PURCHASE_RESULT result);
  void CallPurchaseEvent(CallInApp& call);
  void ReportRestored(const std::string& sku);
  void OnUserLoaded(const EventUserLoaded&) { ReportWaiting(); }
  void OnLoginOk(const LoginOkEvent&) { ReportWaiting(); }
  // Reports every handed-back purchase not on its way yet, when a session is open.
  void ReportWaiting();
  void SendRestored(const std::shared_ptr<const InAppStaticModel>& inApp, const std::string& sku);

  struct Restored {
    std::shared_ptr<const InAppStaticModel> inApp;
    std::string sku;
    bool reporting = false;
  };
  std::vector<Restored> _restored;  // one entry per purchase handed back
  platform::Connection _onUserLoaded;
  platform::Connection _onLoginOk;
  std::shared_ptr<const CoreServerSettings> _serverSettings;

  PURCHASE_RESULT _lastPurchaseResult = PURCHASE_RESULT::ERROR;
  std::shared_ptr<const InAppStaticModel> _inApp;
  std::shared_ptr<INativeInAppSystem> _nativeInAppSystem;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  platform::Ref<RestartManager> _restartManager;
  std::shared_ptr<CallFactory> _callFactory;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<IGameStaticModel> _gameData;
  OnPurchase _purchaseFinishedAction;
  OnPurchaseEnds _onPurchaseEnds;
  std::string _context;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework
