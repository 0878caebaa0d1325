#pragma once
// The game-wide purchase dispatcher: screens offering a purchase register a listener while
// they are shown. The store flow itself comes with the framework's in-app system.
#include <vector>

#include "game/core/IPurchases.h"
#include "platform/engine/Component.h"

namespace game {

class PurchasesSystem : public platform::Component, public IPurchasesEvents {
 public:
  static PurchasesSystem* Instance();

  void AddInAppEventsListener(IPurchasesInAppEventsListener& listener) override;
  void RemoveInAppEventsListener(IPurchasesInAppEventsListener& listener) override;
  const std::vector<IPurchasesInAppEventsListener*>& Listeners() const { return _listeners; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::vector<IPurchasesInAppEventsListener*> _listeners;
};

}  // namespace game
