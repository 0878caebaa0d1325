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

void PurchasesSystem::AddInAppEventsListener(IPurchasesInAppEventsListener& listener) {
  if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void PurchasesSystem::RemoveInAppEventsListener(IPurchasesInAppEventsListener& listener) {
  std::erase(_listeners, &listener);
}

}  // namespace game
