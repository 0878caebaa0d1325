/*
 * Asks the server repeatedly to resolve the player's attribution until the user has a campaign or
 * a time budget runs out. Initialize starts the routine and Stop ends it, with _running telling
 * whether there is one to stop.
 */
#include "framework/services/analytics/attribution/AppsflyerAttributionSystem.h"

#include <cstdint>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/account/AttributionCalls.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"

namespace framework {

void AppsflyerAttributionSystem::Describe(platform::serial::Fields<AppsflyerAttributionSystem>&) {}

void AppsflyerAttributionSystem::Inject(platform::di::Container& container) {
  _user = container.TryResolve<UserModel>();
  _dynamicModel = container.TryResolve<IGameDynamicModel>();
  _callFactory = container.TryResolve<CallFactory>();
  _appsFlyer = container.TryResolve<AppsFlyerAnalyticsProvider>();
}

void AppsflyerAttributionSystem::Initialize() {
  // A repeated call replaces the earlier routine instead of running two.
  Stop();
  // Set before the start, so a routine that finishes at once can leave it false.
  _running = true;
  _routine = StartRoutine(Attribute());
}

void AppsflyerAttributionSystem::Stop() {
  if (_running) StopRoutine(_routine);
  _running = false;
}

platform::Routine AppsflyerAttributionSystem::Attribute() {
  int64_t budget = _dynamicModel ? _dynamicModel->GetVariableLong(TRY_TO_ATTRIBUTE_GAME_VARIABLE, 0) : 0;
  // A missing user model counts as not attributed. The call's result is not read here; only a
  // filled Campaign ends the loop early.
  while (budget > 0 && (!_user || _user->Campaign.empty())) {
    const std::string id = _appsFlyer ? _appsFlyer->GetAppsFlyerId() : std::string();
    if (!id.empty() && _callFactory) {
      if (auto call = _callFactory->Create<CallResolveAttribution>()) {
        call->AppsFlyerId(id);
        call->ResolveTestAB(1);
        call->Call(nullptr, nullptr);
      }
    }
    // Charged even when no call could be made, so waiting for an id also uses up the budget.
    budget -= static_cast<int64_t>(WAIT_SECONDS);
    co_await platform::WaitSeconds{WAIT_SECONDS};
  }
  _running = false;
}

}  // namespace framework
