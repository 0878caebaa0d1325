/*
 * Turns a buy request for a product id into a purchase by the framework's service and passes its
 * start and outcome to the registered listeners. A request first needs a logged-in core, then a
 * record for the id, then a bound service, and each of these can end it early in its own way. The
 * service answers through a callback, whose result code picks the listener method to call. A
 * successful in-app purchase also goes through the rewards service, which is asked afterwards
 * whether a listener granted it. Restored purchases take a separate path: a routine started with
 * the component subscribes to the global bus, and each event goes straight to the rewards service.
 */
#include "game/meta/purchases/PurchasesSystem.h"

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/server/purchases/IInAppSystem.h"
#include "framework/server/purchases/InGameSystem.h"
#include "game/gameplay/bridge/CoreService.h"
#include "game/meta/purchases/PurchasesRewardsService.h"
#include "platform/core/Log.h"
#include "platform/engine/Instance.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {

// Ready or logged in, asked of the scene's bridge without making one.
CoreService* Core() { return platform::Instance<CoreService>::Get(); }

// ForEach has no early exit here, so the match is accumulated over the whole list. Listeners are
// compared by address.
template <class Listener>
bool Holds(platform::ConnectionList<Listener*>& list, Listener* listener) {
  bool held = false;
  list.ForEach([&](Listener* known) { held = held || known == listener; });
  return held;
}

}  // namespace

PurchasesSystem* PurchasesSystem::Instance() { return platform::Instance<PurchasesSystem>::Get(); }

// Only the component whose claim succeeds serves the events interface, so a duplicate in the scene
// never answers for it.
void PurchasesSystem::OnCreated() {
  if (platform::Instance<PurchasesSystem>::Claim(*this, true)) platform::Instance<IPurchasesEvents>::Serve(*this);
}

// A duplicate must not subscribe as well, or each restored purchase would be handled twice.
void PurchasesSystem::OnStart() {
  if (Instance() == this) StartRoutine(ListenForRestoredPurchases());
}

void PurchasesSystem::OnDestroyed() {
  *_alive = false;
  // The `_alive` flag above is cleared and the bus subscription dropped before the instance is
  // released, so neither a late purchase answer nor a restored event is handled by a component on
  // its way out.
  _restoredPurchases.Dispose();
  platform::Instance<IPurchasesEvents>::Release(*this);
  platform::Instance<PurchasesSystem>::Release(*this);
}

bool PurchasesSystem::IsAvailable() const {
  const CoreService* core = Core();
  return core && core->LoggedIn();
}

// A listener that is already held gets an inactive connection back and keeps its first
// registration, so it hears each event once. The list stores a plain pointer: the listener must
// end its connection before it is destroyed.
platform::Connection PurchasesSystem::AddInAppEventsListener(IPurchasesInAppEventsListener& listener) {
  if (Holds(_inAppEventsListeners, &listener)) return {};
  return _inAppEventsListeners.Add(&listener);
}

platform::Connection PurchasesSystem::AddInGameEventsListener(IPurchasesInGameEventsListener& listener) {
  if (Holds(_inGameEventsListeners, &listener)) return {};
  return _inGameEventsListeners.Add(&listener);
}

// Resolves only while logged in, which also guarantees that Core() is not null here. A null result
// is not final: the next purchase asks again, while a service once found is kept.
void PurchasesSystem::CheckInAppSystemCached() {
  if (!_inAppSystem && IsAvailable()) _inAppSystem = Core()->Resolve<framework::IInAppSystem>();
}

void PurchasesSystem::CheckInGameSystemCached() {
  if (!_inGameSystem && IsAvailable()) _inGameSystem = Core()->Resolve<framework::IInGameSystem>();
}

// Logged out, listeners hear a cancel with neither call nor record, so they must accept null for
// both. An unknown id is only logged, and no listener hears of it.
void PurchasesSystem::PurchaseInApp(const std::string& inAppId) {
  if (!IsAvailable()) {
    _inAppEventsListeners.ForEach([](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppCancel(nullptr, nullptr); });
    return;
  }
  CheckInAppSystemCached();
  const std::shared_ptr<framework::IGameStaticModel> gameData = Core()->Resolve<framework::IGameStaticModel>();
  const std::shared_ptr<const InAppStaticModel> record = gameData ? gameData->GetInApp(inAppId) : nullptr;
  if (!record) {
    platform::Log::Error("Tried to purchase inapp with non existent id " + platform::Printable(inAppId));
    return;
  }
  // Told before the service is asked, so the start precedes the outcome even if the answer were to
  // come from within Purchase.
  _inAppEventsListeners.ForEach([&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppStart(*record); });
  if (!_inAppSystem) {
    // Nothing would ever answer: the purchase ends here.
    platform::Log::Error("PurchasesSystem: no in-app purchase service is bound; " + record->id + " is not bought");
    _inAppEventsListeners.ForEach(
        [&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppUnknownError(nullptr, record.get()); });
    return;
  }
  // The callback may outlive this component, so it holds the flag weakly and runs only if the flag
  // still exists and is true. It shares ownership of the record, which therefore stays valid until
  // the answer comes.
  std::weak_ptr<bool> alive = _alive;
  _inAppSystem->Purchase(record, SHOP_CONTEXT, framework::OnPurchaseEnds([this, alive, record](CallInApp& call) {
                           if (auto a = alive.lock(); a && *a) OnInAppEnded(record, call);
                         }));
}

// Result 1 is success, -1 cancel and 2 error. Every other value, 0 included, is reported as an
// unknown error.
void PurchasesSystem::OnInAppEnded(const std::shared_ptr<const InAppStaticModel>& record, CallInApp& call) {
  const InAppStaticModel* model = record.get();
  switch (call.result) {
    case 1: {
      PurchasesRewardsService* rewards = PurchasesRewardsService::Instance();
      const std::string transaction = TransactionOf(call);
      // Opened before the listeners are told and closed after the last of them. CloseDispatch
      // reports whether one of them granted the pack, and only if none did is it granted here,
      // with no callbacks.
      if (rewards) rewards->OpenDispatch(transaction);
      _inAppEventsListeners.ForEach([&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppSuccess(&call, model); });
      // Paid for, so granted even when no shown screen did.
      if (rewards && !rewards->CloseDispatch()) rewards->GrantPurchase(transaction, *model, nullptr, nullptr);
      if (!rewards) platform::Log::Error("PurchasesSystem: no rewards service; " + model->id + " is not credited");
      break;
    }
    case -1:
      _inAppEventsListeners.ForEach([&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppCancel(&call, model); });
      break;
    case 2:
      _inAppEventsListeners.ForEach([&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppError(&call, model); });
      break;
    default:
      _inAppEventsListeners.ForEach(
          [&](IPurchasesInAppEventsListener* l) { l->OnPurchaseInAppUnknownError(&call, model); });
      break;
  }
}

// Follows the same steps as PurchaseInApp, with the same early ends, on its own listener list and
// service.
void PurchasesSystem::PurchaseInGame(const std::string& inGameId) {
  if (!IsAvailable()) {
    _inGameEventsListeners.ForEach(
        [](IPurchasesInGameEventsListener* l) { l->OnPurchaseInGameCancel(nullptr, nullptr); });
    return;
  }
  CheckInGameSystemCached();
  const std::shared_ptr<framework::IGameStaticModel> gameData = Core()->Resolve<framework::IGameStaticModel>();
  const std::shared_ptr<const InGameStaticModel> record = gameData ? gameData->GetInGame(inGameId) : nullptr;
  if (!record) {
    platform::Log::Error("Tried to purchase inGame with non existent id " + platform::Printable(inGameId));
    return;
  }
  _inGameEventsListeners.ForEach([&](IPurchasesInGameEventsListener* l) { l->OnPurchaseInGameStart(*record); });
  if (!_inGameSystem) {
    platform::Log::Error("PurchasesSystem: no in-game purchase service is bound; " + record->id + " is not bought");
    _inGameEventsListeners.ForEach(
        [&](IPurchasesInGameEventsListener* l) { l->OnPurchaseInGameUnknownError(nullptr, record.get()); });
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  _inGameSystem->Purchase(record, SHOP_CONTEXT, framework::OnInGamePurchaseEnds([this, alive, record](CallInGame& call) {
                            if (auto a = alive.lock(); a && *a) OnInGameEnded(record, call);
                          }));
}

// Uses the same result codes as the in-app case but credits nothing itself: a success is only
// reported to the listeners.
void PurchasesSystem::OnInGameEnded(const std::shared_ptr<const InGameStaticModel>& record, CallInGame& call) {
  const InGameStaticModel* model = record.get();
  _inGameEventsListeners.ForEach([&](IPurchasesInGameEventsListener* l) {
    switch (call.result) {
      case 1: l->OnPurchaseInGameSuccess(&call, model); break;
      case -1: l->OnPurchaseInGameCancel(&call, model); break;
      case 2: l->OnPurchaseInGameError(&call, model); break;
      default: l->OnPurchaseInGameUnknownError(&call, model); break;
    }
  });
}

// The receipt is JSON text stored as a string inside the call's JSON parameters, so it is parsed a
// second time. A receipt of {"TransactionID":"t-1"} gives "t-1". A missing receipt, text that
// doesn't parse, or an id that is not a string gives an empty result instead of an error.
std::string PurchasesSystem::TransactionOf(const CallInApp& call) {
  const auto& parameters = call.callParameters;
  if (!parameters.is_object() || !parameters.contains("receipt") || !parameters["receipt"].is_string()) return {};
  platform::serial::Json receipt;
  if (!platform::serial::ParseText(parameters["receipt"].get<std::string>(), receipt).ok() || !receipt.is_object())
    return {};
  const auto id = receipt.find("TransactionID");
  return id != receipt.end() && id->is_string() ? id->get<std::string>() : std::string();
}

// Tries once per frame until the core is ready and the bus resolves, then connects and ends, so
// there is one subscription. It waits for Ready, not for the login that purchases need.
platform::Routine PurchasesSystem::ListenForRestoredPurchases() {
  for (;;) {
    CoreService* core = Core();
    if (core && core->Ready()) {
      if (auto bus = core->Resolve<framework::IMessageBusGlobalSubscriber>()) {
        _restoredPurchases =
            bus->ConnectToGlobalBus<framework::EventRestoredInAppPurchase>(this, &PurchasesSystem::OnRestored);
        co_return;
      }
    }
    co_await platform::WaitEndOfFrame();
  }
}

void PurchasesSystem::OnRestored(const framework::EventRestoredInAppPurchase& restored) {
  if (!restored.inApp || !restored.call) return;
  PurchasesRewardsService* rewards = PurchasesRewardsService::Instance();
  if (!rewards) {
    platform::Log::Error("PurchasesSystem: no rewards service; the restored " + restored.inApp->id +
                         " is not credited");
    return;
  }
  // No listener is told and no callbacks are passed, since no screen asked for this purchase.
  // GrantPurchase itself skips a transaction that the record already holds.
  rewards->GrantPurchase(TransactionOf(*restored.call), *restored.inApp, nullptr, nullptr);
}

}  // namespace game
