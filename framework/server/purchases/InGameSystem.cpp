/*
 * Runs one soft-currency purchase at a time as a server call and reports how it ended. Either
 * Purchase overload stores the record, the context and its own kind of callback, then Send marks
 * the purchase as running and issues the call. The endings meet in Deliver, which sets the result,
 * sends analytics on success and calls back. Inject has to come first, since without a call
 * factory a purchase ends at once as an error.
 */
#include "framework/server/purchases/InGameSystem.h"

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Errors.h"
#include "platform/di/Container.h"

namespace framework {

// Handlers of a call still under way hold this flag weakly; a late answer finds it cleared or gone
// and returns before touching the destroyed object.
InGameSystem::~InGameSystem() { *_alive = false; }

void InGameSystem::Inject(platform::di::Container& container) {
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _callFactory = container.TryResolve<CallFactory>();
}

void InGameSystem::Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                            OnPurchase purchaseFinishedAction) {
  // A request made while another runs is dropped and its callback is not called.
  if (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) return;
  _purchaseFinishedAction = std::move(purchaseFinishedAction);
  _onPurchaseEnds = nullptr;
  _inGame = std::move(inGame);
  _context = context;
  Send();
}

void InGameSystem::Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                            OnInGamePurchaseEnds purchaseFinishedAction) {
  if (_lastPurchaseResult == PURCHASE_RESULT::IN_PROCESS) return;
  _onPurchaseEnds = std::move(purchaseFinishedAction);
  _purchaseFinishedAction = nullptr;
  _inGame = std::move(inGame);
  _context = context;
  Send();
}

void InGameSystem::Send() {
  if (!_inGame) throw platform::MisuseError("InGameSystem::Purchase: no in-game record");
  // Set before the call goes out: if the call ended inside Call(), setting it afterwards would
  // overwrite the final result and block later purchases.
  _lastPurchaseResult = PURCHASE_RESULT::IN_PROCESS;
  std::shared_ptr<CallInGame> call = _callFactory ? _callFactory->Create<CallInGame>() : nullptr;
  if (!call) {
    // The callback still receives a call object with an error in it, and receives it before
    // Purchase returns.
    auto unsent = std::make_shared<CallInGame>();
    unsent->result = CallBase::RESULT_FATAL_ERROR;
    Deliver(*unsent, false);
    return;
  }
  call->inGame(_inGame->id);
  call->PurchaseContext(_context);
  std::weak_ptr<bool> alive = _alive;
  call->SetEndHook([this, alive](CallBase& ended, CallBase::eEnd end) {
    auto a = alive.lock();
    if (!a || !*a) return;
    if (end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped) {
      // A call stopped early may still hold RESULT_OK, which would contradict the ERROR result; an
      // error already set is kept.
      if (ended.result == CallBase::RESULT_OK) ended.result = CallBase::RESULT_FATAL_ERROR;
      Deliver(static_cast<CallInGame&>(ended), false);
    }
  });
  call->Call(
      [this, alive](CallBase& done) {
        if (auto a = alive.lock(); a && *a) Deliver(static_cast<CallInGame&>(done), true);
      },
      [this, alive](CallBase& failed) {
        if (auto a = alive.lock(); a && *a) Deliver(static_cast<CallInGame&>(failed), false);
      });
}

void InGameSystem::Deliver(CallInGame& call, bool ok) {
  _lastPurchaseResult = ok ? PURCHASE_RESULT::SUCCESS : PURCHASE_RESULT::ERROR;
  if (ok && _analyticsProvider) {
    const InGameStaticModel& g = *_inGame;
    _analyticsProvider->SendEvent(std::make_shared<DesignEvent>(g.id, std::map<std::string, std::string>{},
                                                                std::vector<std::string>{_context, "InGame"}));
    // One trade makes two resource events: paying 10 of one resource for 500 of another sends a
    // Substraction of 10 and an Addition of 500.
    _analyticsProvider->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Substraction, _context, g.id,
                                                                  static_cast<float>(g.amount), g.resource));
    _analyticsProvider->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, _context, g.id,
                                                                  static_cast<float>(g.amount_result),
                                                                  g.result_resource));
  }
  // Both callbacks are moved out and cleared before either runs, so a callback may start the next
  // purchase without its new callback being wiped here.
  OnPurchase finished = std::move(_purchaseFinishedAction);
  OnInGamePurchaseEnds ended = std::move(_onPurchaseEnds);
  _purchaseFinishedAction = nullptr;
  _onPurchaseEnds = nullptr;
  if (finished) finished(_lastPurchaseResult);
  if (ended) ended(call);
}

}  // namespace framework
