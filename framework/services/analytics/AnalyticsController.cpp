/*
 * Fans analytics calls out to a fixed set of optional adapters, each null-checked before use.
 * Create fills the adapters from the container, and later calls go straight to them. The recording
 * adapter comes first in every fan-out it takes part in, and before the Enabled check in
 * SendEvent, so it sees events even while analytics are off.
 */
#include "framework/services/analytics/AnalyticsController.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"
#include "framework/services/analytics/EditorAnalyticsProvider.h"
#include "framework/services/analytics/FacebookAnalyticsProvider.h"
#include "framework/services/analytics/FirebaseAnalyticsProvider.h"
#include "framework/services/analytics/GameAnalyticsProvider.h"
#include "framework/services/analytics/RecordingAnalyticsProvider.h"
#include "platform/di/Container.h"
#include "platform/sdk/attribution/AttributionSdk.h"

namespace framework {

std::shared_ptr<AnalyticsController> AnalyticsController::Create(platform::di::Container& container) {
  auto controller = std::make_shared<AnalyticsController>();
  controller->GameAnalytics = container.TryResolve<GameAnalyticsProvider>();
  controller->FacebookAnalytics = container.TryResolve<FacebookAnalyticsProvider>();
  controller->AppsFlyerAnalytics = container.TryResolve<AppsFlyerAnalyticsProvider>();
  controller->FirebaseAnalytics = container.TryResolve<FirebaseAnalyticsProvider>();
  // The qualified name is needed because the member of the same name hides the type inside the
  // class.
  controller->EditorAnalyticsProvider = container.TryResolve<framework::EditorAnalyticsProvider>();
  controller->Recording = container.TryResolve<RecordingAnalyticsProvider>();
  controller->Settings = container.TryResolve<AnalyticsSettings>();
  // A plain pointer, not ownership: the container must outlive every later call to Model.
  controller->_container = &container;
  return controller;
}

// A StaticModel set directly wins over the container lookup; with neither, the result is null and
// callers must check it.
std::shared_ptr<IGameStaticModel> AnalyticsController::Model() {
  // Not kept: the static model holds this controller, so keeping it would be a cycle.
  if (!StaticModel && _container) return _container->TryResolve<IGameStaticModel>();
  return StaticModel;
}

// Missing settings count as switched off.
bool AnalyticsController::Enabled() const { return Settings && Settings->areAnalyticsEnabled(); }

void AnalyticsController::Initialize(const std::string& country, const std::string& continent) {
  if (Recording) Recording->Initialize(country, continent);
  if (GameAnalytics) GameAnalytics->Initialize(country, continent);
  if (FacebookAnalytics) FacebookAnalytics->Initialize(country, continent);
  if (FirebaseAnalytics) FirebaseAnalytics->Initialize(country, continent);
  if (EditorAnalyticsProvider) EditorAnalyticsProvider->Initialize(country, continent);
  const auto model = Model();
  // A missing model counts as a player without an id. The event goes straight to the adapter, so
  // neither the Enabled switch nor the recording adapter comes into play.
  if (AppsFlyerAnalytics && (!model || model->LocalUserId().empty()))
    AppsFlyerAnalytics->SendEvent(std::make_shared<DesignEvent>("INIT"));
}

void AnalyticsController::SetUserId(const std::string& userId) {
  if (Recording) Recording->SetUserId(userId);
  if (AppsFlyerAnalytics) AppsFlyerAnalytics->SetUserId(userId);
  if (FirebaseAnalytics) FirebaseAnalytics->SetUserId(userId);
}

void AnalyticsController::SetCurrencyCode(const std::string& currencyCode) {
  if (Recording) Recording->SetCurrencyCode(currencyCode);
  if (AppsFlyerAnalytics) AppsFlyerAnalytics->SetCurrencyCode(currencyCode);
}

void AnalyticsController::Resume() {
  if (Recording) Recording->Resume();
  if (FacebookAnalytics) FacebookAnalytics->Resume();
}

bool AnalyticsController::SendEvent(std::shared_ptr<const IEvent> event) {
  // What every adapter sees of an over-long error message: the game analytics cut.
  if (const auto* error = dynamic_cast<const ErrorEvent*>(event.get())) {
    // Events are shared as const, so a shortened message needs a new ErrorEvent. The old one stays
    // alive until its name and severity have been copied, because event is reassigned only after
    // the new object is built; error must not be used after that.
    bool shortened = false;
    std::string message = GameAnalyticsProvider::ShortenErrorMessage(error->Message, shortened);
    if (shortened) event = std::make_shared<ErrorEvent>(error->Name, error->Severity, std::move(message));
  }
  if (Recording) Recording->SendEvent(event);
  if (!Enabled()) return true;
  if (GameAnalytics) GameAnalytics->SendEvent(event);
  // Without a Firebase adapter the result starts as false, and nothing later can turn it true.
  bool result = FirebaseAnalytics && FirebaseAnalytics->SendEvent(event);
  if (const auto* design = dynamic_cast<const DesignEvent*>(event.get())) {
    if (design->Name == "AWAKE" && AppsFlyerAnalytics) AppsFlyerAnalytics->SendEvent(event);
    return result;
  }
  // Called before the AND, so the social adapter gets the event even when result is already false.
  // A missing adapter counts as true: Firebase true and no Facebook gives true, Firebase false and
  // Facebook true gives false.
  const bool social = !FacebookAnalytics || FacebookAnalytics->SendEvent(event);
  result = social && result;
  if (AppsFlyerAnalytics) AppsFlyerAnalytics->SendEvent(event);
  return result;
}

bool AnalyticsController::SendEventToAppsflyer(std::shared_ptr<const IEvent> event) {
  // Enabled is not consulted on this path, and the adapter's answer is dropped.
  if (Recording) Recording->SendEventToAppsflyer(event);
  if (AppsFlyerAnalytics) AppsFlyerAnalytics->SendEvent(std::move(event));
  return true;
}

std::string AnalyticsController::GetAppsFlyerId() {
  // Without the adapter the id comes directly from the attribution SDK's shared instance.
  return AppsFlyerAnalytics ? AppsFlyerAnalytics->GetAppsFlyerId() : platform::sdk::AttributionSdk::Shared().GetDeviceId();
}

}  // namespace framework
