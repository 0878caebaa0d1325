#include "game/meta/purchases/PurchasesSystem.h"

#include <algorithm>

#include "platform/engine/Instance.h"

namespace game {

PurchasesSystem* PurchasesSystem::Instance() { return platform::Instance<PurchasesSystem>::Get(); }

void PurchasesSystem::OnCreated() {
  if (platform::Instance<PurchasesSystem>::Claim(*this, true)) platform::Instance<IPurchasesEvents>::Serve(*this);
}

void PurchasesSystem::OnDestroyed() {
  platform::Instance<IPurchasesEvents>::Release(*this);
  platform::Instance<PurchasesSystem>::Release(*this);
}

platform::Connection PurchasesSystem::AddInAppEventsListener(IPurchasesInAppEventsListener& listener) {
  return _listeners.Add(&listener);
}

}  // namespace game
