#pragma once
// The game's one door to real-money and soft-currency purchases. A screen that offers
// products listens while it is shown; a buy button asks for a record by id. The purchase
// goes to the framework's service under the context "Shop", and its start and outcome
// reach every listener, in the order they were added, as the outcome arrives.
//
// A bought pack is paid out exactly once, keyed by its store transaction: listeners grant
// it from their success callback through PurchasesRewardsService, where the first grant
// credits and later ones only follow its icons; a success no listener granted is granted
// here once every listener has been told. A purchase the store hands over again at a later
// start (paid, not yet credited when the game went) arrives from the framework's restored
// purchase event and is granted the same way, unless the player record already holds it.
#include <memory>
#include <string>

#include "game/core/IPurchases.h"
#include "platform/core/ListenerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace framework {
class IInAppSystem;
class IInGameSystem;
struct EventRestoredInAppPurchase;
}  // namespace framework

namespace game {

class PurchasesSystem : public platform::Component, public IPurchasesEvents {
 public:
  static constexpr const char* SHOP_CONTEXT = "Shop";

  static PurchasesSystem* Instance();

  // Purchases are possible: the game is logged in.
  bool IsAvailable() const;

  platform::Connection AddInAppEventsListener(IPurchasesInAppEventsListener& listener) override;
  platform::Connection AddInGameEventsListener(IPurchasesInGameEventsListener& listener);

  // The outcome arrives through the listeners.
  void PurchaseInApp(const std::string& inAppId);
  void PurchaseInGame(const std::string& inGameId);

  // The store transaction of a purchase's report ("TransactionID" of its receipt), empty
  // when it has none.
  static std::string TransactionOf(const CallInApp& call);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void CheckInAppSystemCached();
  void CheckInGameSystemCached();
  void OnInAppEnded(const std::shared_ptr<const InAppStaticModel>& record, CallInApp& call);
  void OnInGameEnded(const std::shared_ptr<const InGameStaticModel>& record, CallInGame& call);
  void OnRestored(const framework::EventRestoredInAppPurchase& restored);
  platform::Routine ListenForRestoredPurchases();

  platform::ConnectionList<IPurchasesInAppEventsListener*> _inAppEventsListeners;
  platform::ConnectionList<IPurchasesInGameEventsListener*> _inGameEventsListeners;
  std::shared_ptr<framework::IInAppSystem> _inAppSystem;
  std::shared_ptr<framework::IInGameSystem> _inGameSystem;
  platform::Connection _restoredPurchases;
  // Ends the purchase services' callbacks with this component.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
