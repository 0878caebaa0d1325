#pragma once
// The game-wide purchase dispatcher: screens offering a purchase register a listener while
// they are shown. The store flow itself comes with the framework's in-app system.
#include <vector>

#include "game/core/IPurchases.h"
#include "platform/core/ListenerList.h"
#include "platform/engine/Component.h"

namespace game {

class PurchasesSystem : public platform::Component, public IPurchasesEvents {
 public:
  static PurchasesSystem* Instance();

  platform::Connection AddInAppEventsListener(IPurchasesInAppEventsListener& listener) override;
  // Tells each listener, in order of addition.
  template <class Fn>
  void ForEachListener(Fn&& fn) {
    _listeners.ForEach([&fn](IPurchasesInAppEventsListener* listener) { fn(*listener); });
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::ConnectionList<IPurchasesInAppEventsListener*> _listeners;
};

}  // namespace game
