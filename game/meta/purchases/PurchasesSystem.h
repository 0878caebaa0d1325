#pragma once
// The game-wide purchase dispatcher: screens offering a purchase register a listener while
// they are shown. The store flow itself comes with the framework's in-app system.
#include <vector>

#include "platform/engine/Component.h"

namespace framework {
class InAppStaticModel;
}

namespace game {

using InAppStaticModel = framework::InAppStaticModel;

class IPurchasesInAppEventsListener {
 public:
  virtual ~IPurchasesInAppEventsListener() = default;
  virtual void OnPurchaseInAppStart(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppCancel(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppError(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppUnknownError(const InAppStaticModel& inAppModel) = 0;
  virtual void OnPurchaseInAppSuccess(const InAppStaticModel& inAppModel) = 0;
};

class PurchasesSystem : public platform::Component {
 public:
  static PurchasesSystem* Instance();

  void AddInAppEventsListener(IPurchasesInAppEventsListener& listener);
  void RemoveInAppEventsListener(IPurchasesInAppEventsListener& listener);
  const std::vector<IPurchasesInAppEventsListener*>& Listeners() const { return _listeners; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::vector<IPurchasesInAppEventsListener*> _listeners;
};

}  // namespace game
