/*
 * Splits the trade into an interface for callers and an implementation that holds the state of a
 * single purchase. The two Purchase overloads differ in what they hand back, a plain result or the
 * finished call, and share the private Send and Deliver steps. The last result doubles as the busy
 * mark: while it is IN_PROCESS, new purchases are ignored.
 */
#pragma once
// The soft-currency purchase service: "Buy/InGame" trades resources on the server, which
// checks them; nothing is checked here. One purchase at a time. A report that calls back
// nobody (blocked on an invalid session, dropped by the engine) ends as ERROR.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/data/InGameStaticModel.h"
#include "framework/server/purchases/PurchaseCalls.h"
#include "framework/server/purchases/PurchaseResult.h"
#include "platform/di/Injectable.h"

namespace framework {

class IAnalyticsProvider;
class CallFactory;

using OnInGamePurchaseEnds = std::function<void(CallInGame&)>;

class IInGameSystem {
 public:
  virtual ~IInGameSystem() = default;
  virtual std::shared_ptr<const InGameStaticModel> InGame() const = 0;
  virtual PURCHASE_RESULT LastPurchaseResult() const = 0;
  virtual void Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                        OnPurchase purchaseFinishedAction) = 0;
  virtual void Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                        OnInGamePurchaseEnds purchaseFinishedAction) = 0;
  virtual void Initialize() = 0;
};

class InGameSystem : public IInGameSystem, public platform::di::IInjectable {
 public:
  ~InGameSystem() override;
  std::shared_ptr<const InGameStaticModel> InGame() const override { return _inGame; }
  PURCHASE_RESULT LastPurchaseResult() const override { return _lastPurchaseResult; }
  void Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                OnPurchase purchaseFinishedAction) override;
  void Purchase(std::shared_ptr<const InGameStaticModel> inGame, const std::string& context,
                OnInGamePurchaseEnds purchaseFinishedAction) override;
  // SUCCESS here does not mean that something was bought, only that nothing is in progress.
  void Initialize() override { _lastPurchaseResult = PURCHASE_RESULT::SUCCESS; }

  void Inject(platform::di::Container& container) override;

 private:
  void Send();
  void Deliver(CallInGame& call, bool ok);

  // Kept after the purchase ends, so InGame() returns the latest accepted record; null before the
  // first one.
  std::shared_ptr<const InGameStaticModel> _inGame;
  // ERROR is not IN_PROCESS, so a purchase is accepted even before Initialize.
  PURCHASE_RESULT _lastPurchaseResult = PURCHASE_RESULT::ERROR;
  std::string _context;
  // At most one of these two callbacks is set, depending on the overload used.
  OnPurchase _purchaseFinishedAction;
  OnInGamePurchaseEnds _onPurchaseEnds;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<CallFactory> _callFactory;
  // Call handlers keep weak pointers to this, which do not extend its life.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace framework
