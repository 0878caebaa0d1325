/*
 * Translates analytics events into calls on the shared attribution SDK. Starting takes two
 * separate steps, Initialize and then StartAnalytics, each of which acts once per provider.
 * SendEvent depends on neither: if analytics is enabled, it refreshes the custom data from three
 * collectors and then maps the event to an SDK name and fields. The collectors can be replaced at
 * any time, and the static model, needed to tell premium resources, is given at construction or
 * looked up in the container when used.
 */
#include "framework/services/analytics/AppsFlyerAnalyticsProvider.h"

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/util/StringExtensions.h"
#include "framework/services/analytics/AppsFlyerCallbackReceiver.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/sdk/attribution/AttributionSdk.h"
#include "platform/system/Application.h"
#include "platform/text/Culture.h"

namespace framework {

using platform::Invariant;
using platform::sdk::AttributionSdk;
using platform::sdk::SdkCall;

// The pointers may be null. Without settings the SDK is started with an empty key and id, and
// without a static model Model() turns to the container, if there is one.
AppsFlyerAnalyticsProvider::AppsFlyerAnalyticsProvider(std::shared_ptr<const AppsFlyerSettings> settings,
                                                       platform::Ref<AppsFlyerCallbackReceiver> callbackReceiver,
                                                       std::shared_ptr<const AnalyticsSettings> analyticsSettings,
                                                       std::shared_ptr<IGameStaticModel> staticModel)
    : _settings(std::move(settings)),
      _callbackReceiver(callbackReceiver),
      _analyticsSettings(std::move(analyticsSettings)),
      _staticModel(std::move(staticModel)) {}

// Builds the provider from whatever the container has. The progress collector is not looked up, so
// it must be given through SetProgressCollector before custom data can be set. The model is passed
// as null, which leaves the lookup to Model().
std::shared_ptr<AppsFlyerAnalyticsProvider> AppsFlyerAnalyticsProvider::Create(platform::di::Container& container) {
  const auto receiver = container.TryResolve<AppsFlyerCallbackReceiver>();
  auto provider = std::make_shared<AppsFlyerAnalyticsProvider>(
      container.TryResolve<AppsFlyerSettings>(), platform::Ref<AppsFlyerCallbackReceiver>(receiver.get()),
      container.TryResolve<AnalyticsSettings>(), nullptr);
  // A plain pointer, not ownership: the container must outlive any use of Model(), which events
  // about spent resources trigger.
  provider->_container = &container;
  provider->_playerTagCollector = container.TryResolve<IAppsFlyerPlayerTagCollector>();
  provider->_statisticsCollector = container.TryResolve<IAppsFlyerStatisticsCollector>();
  return provider;
}

// Both arguments are ignored. This prepares the SDK but does not start it; StartSDK is left to
// StartAnalytics so that the caller chooses the moment.
void AppsFlyerAnalyticsProvider::Initialize(const std::string&, const std::string&) {
  if (_initialized) return;
  AttributionSdk& sdk = AttributionSdk::Shared();
  const bool iPhone = platform::Application::Platform() == platform::RuntimePlatform::IPhone;
  platform::Log::Info(iPhone ? "#AppsFlyer# Initializing for iOS." : "#AppsFlyer# Initializing for Android.");
  AppsFlyerCallbackReceiver* receiver = _callbackReceiver.Get();
  const std::string appKey = _settings ? _settings->AppKey : std::string();
  // A platform other than iPhone gets the Android id.
  const std::string appId = _settings ? (iPhone ? _settings->AppleId : _settings->AndroidId) : std::string();
  // A receiver that is absent or gone is replaced by empty callbacks, so the SDK is set up either
  // way.
  sdk.InitSDK(appKey, appId, receiver ? receiver->Callbacks() : platform::sdk::AttributionCallbacks{});
  sdk.EnableTCFDataCollection(true);
  platform::Log::Info("#AppsFlyer# Initialization done.");
  sdk.StartAdRevenue();
  // Set last, so if a call above throws, a later Initialize tries again.
  _initialized = true;
}

// Does not check that Initialize has run, so the caller must keep that order. The flag is set
// before the SDK call, so a start that throws is not repeated.
void AppsFlyerAnalyticsProvider::StartAnalytics() {
  if (_started) return;
  _started = true;
  AttributionSdk::Shared().StartSDK();
}

// The log only tells whether there is an id. An empty one is passed on to the SDK as well.
void AppsFlyerAnalyticsProvider::SetUserId(const std::string& userId) {
  // The id is what logs the player in: never in the log.
  platform::Log::Info(std::string("#AppsFlyer# Setting user ID as ") + (userId.empty() ? "(none)" : "***"));
  AttributionSdk::Shared().SetCustomerUserId(userId);
}

void AppsFlyerAnalyticsProvider::SetCurrencyCode(const std::string& currencyCode) {
  platform::Log::Info("#AppsFlyer# Setting currency code as " + currencyCode);
  AttributionSdk::Shared().SetCurrencyCode(currencyCode);
}

// A model given at construction wins; otherwise the container is asked on each call. The result
// can be null, and spent resources then go unreported.
std::shared_ptr<IGameStaticModel> AppsFlyerAnalyticsProvider::Model() {
  // Not kept: the static model reports through the controller, which holds this adapter.
  if (!_staticModel && _container) return _container->TryResolve<IGameStaticModel>();
  return _staticModel;
}

std::string AppsFlyerAnalyticsProvider::GetAppsFlyerId() { return AttributionSdk::Shared().GetDeviceId(); }

void AppsFlyerAnalyticsProvider::SetupDebug() {
  platform::Log::Info("#AppsFlyer# Enabling debug for AppsFlyer.");
  AttributionSdk::Shared().SetIsDebug(true);
}

// Passing null to one of these three setters removes that collector. Later events still go out,
// but with the custom data the SDK last received.
void AppsFlyerAnalyticsProvider::SetPlayerTagCollector(std::shared_ptr<IAppsFlyerPlayerTagCollector> collector) {
  _playerTagCollector = std::move(collector);
}
void AppsFlyerAnalyticsProvider::SetProgressCollector(std::shared_ptr<IAppsFlyerProgressCollector> collector) {
  _progressCollector = std::move(collector);
}
void AppsFlyerAnalyticsProvider::SetStatisticsCollector(std::shared_ptr<IAppsFlyerStatisticsCollector> collector) {
  _statisticsCollector = std::move(collector);
}

// Sets the custom data only when all three collectors are present; a partial set is never sent.
// The first missing one ends the method, so if tags and statistics are both missing, only the tags
// are reported until they are provided.
void AppsFlyerAnalyticsProvider::SetAdditionalData() {
  static constexpr const char* MISSING[] = {
      "FATAL ERROR: No IAppsFlyerPlayerTagCollector provided, use SetPlayerTagCollector or inject it.",
      "FATAL ERROR: No IAppsFlyerProgressCollector provided, use SetProgressCollector or inject it.",
      "FATAL ERROR: No IAppsFlyerStatisticsCollector provided, use SetStatisticsCollector or inject it."};
  // Must keep the order of MISSING, because the same index picks the message and the flag in
  // _toldMissing.
  const bool present[] = {_playerTagCollector != nullptr, _progressCollector != nullptr,
                          _statisticsCollector != nullptr};
  for (int i = 0; i < 3; ++i) {
    if (present[i]) continue;
    // Logged once per collector. The flag is not cleared when a collector is set, so removing it
    // again later stays silent.
    if (!_toldMissing[i]) platform::Log::Error(MISSING[i]);
    _toldMissing[i] = true;
    return;
  }
  IAppsFlyerPlayerTagCollector& tags = *_playerTagCollector;
  IAppsFlyerStatisticsCollector& stats = *_statisticsCollector;
  // Numbers are formatted independently of the culture, so the same value gives the same text on
  // each device. The tests pin the order of the keys.
  const SdkCall::Fields data{
      {"player_tag_1", tags.GetPlayerTag1()},
      {"player_tag_2", tags.GetPlayerTag2()},
      {"player_tag_3", tags.GetPlayerTag3()},
      {"player_tag_4", tags.GetPlayerTag4()},
      {"current_goal", _progressCollector->GetCurrentGoal()},
      {"first_version", Invariant::Format(stats.GetFirstVersion())},
      {"total_purchases", Invariant::FormatInteger(stats.GetTotalPurchases())},
      {"sessions", Invariant::FormatInteger(stats.GetTotalSessions())},
      {"bought_gems", Invariant::FormatInteger(stats.GetBoughtGems())},
      {"earned_gems", Invariant::FormatInteger(stats.GetEarnedGems())},
      {"spent_gems", Invariant::FormatInteger(stats.GetSpentGems())},
      {"ads_viewed", Invariant::FormatInteger(stats.GetAdsViewed())},
      {"total_usd", Invariant::Format(stats.GetTotalUsd())},
  };
  platform::Log::Info("#AppsFlyer# Setting additional data as:");
  for (const auto& [key, value] : data) platform::Log::Info("#AppsFlyer# " + key + "=" + value);
  AttributionSdk::Shared().SetAdditionalData(data);
}

// The answer is true in every case, including analytics off, a null event and an event without a
// mapping, so it cannot be used to tell whether something was sent.
bool AppsFlyerAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  if (!Enabled()) return true;
  // Comes before the event so that the SDK already holds the current data when the event is sent.
  // A null event still refreshes it.
  SetAdditionalData();
  if (event) MapEvent(*event);
  return true;
}

namespace {

// "0.#####": at most five decimals, no trailing zeros, invariant.
std::string Revenue(double value) {
  // 0.000123456 becomes "0.00012". 2.0 becomes "2.00000", loses its zeros and then the bare point,
  // leaving "2".
  std::string text = Invariant::FormatFixed(value, 5);
  // Zeros are only stripped when there is a decimal point; otherwise "100" would shrink to "1".
  // The point also stops the loop.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.000001 rounds to "-0.00000" and is stripped to "-0", which is sent
  // as plain zero.
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

// The first matching type wins, and dynamic_cast also matches derived classes, so an event type
// deriving from another one handled here must be tested before it. A type without a branch, such
// as CheckoutInitiatedEvent, is dropped silently.
void AppsFlyerAnalyticsProvider::MapEvent(const IEvent& event) {
  AttributionSdk& sdk = AttributionSdk::Shared();
  const std::string version = platform::Application::Version();
  const SdkCall::Fields versionOnly{{"af_param_1", version}};
  if (const auto* business = dynamic_cast<const BusinessEvent*>(&event)) {
    // The only mapped event without the version in af_param_1. The quantity is fixed at one.
    sdk.SendEvent("af_purchase", {{"af_content_type", business->ItemType},
                                  {"af_content_id", business->ItemId},
                                  {"af_currency", business->Currency},
                                  {"af_quantity", "1"},
                                  {"af_revenue", Invariant::Format(business->Price)}});
  } else if (const auto* design = dynamic_cast<const DesignEvent*>(&event)) {
    // Despite its name, the helper puts an underscore between words: "LevelComplete" goes out as
    // "Level_Complete".
    sdk.SendEvent(StringExtensions::ToDashSeparated(design->Name), versionOnly);
  } else if (const auto* resource = dynamic_cast<const ResourceEvent*>(&event)) {
    const auto model = Model();
    // Only spending is reported, and without a model there is no way to tell whether the resource
    // is premium, so the event is dropped.
    if (resource->OperationType != ResourceEvent::EType::Substraction || !model) return;
    const auto definition = model->GetResource(resource->ResourceType);
    // Unknown resources are treated like ordinary ones: spending 10 "coins" sends nothing,
    // spending 1.5 "gems" sends af_price 1.5.
    if (!definition || !definition->premium) return;
    sdk.SendEvent("af_spent_credits", {{"af_price", Invariant::Format(resource->ResourceAmount)},
                                       {"af_content_type", resource->ItemType},
                                       {"af_content_id", resource->ItemId},
                                       {"af_param_1", version}});
  } else if (const auto* level = dynamic_cast<const LevelAchievedEvent*>(&event)) {
    sdk.SendEvent("af_level_achieved", {{"af_level", Invariant::FormatInteger(level->level)},
                                        {"af_score", Invariant::FormatInteger(level->score)},
                                        {"af_param_1", version}});
  } else if (dynamic_cast<const CompleteRegistrationEvent*>(&event)) {
    sdk.SendEvent("af_complete_registration", versionOnly);
  } else if (const auto* tutorial = dynamic_cast<const TutorialCompletionEvent*>(&event)) {
    sdk.SendEvent("af_tutorial_completion", {{"af_success", tutorial->success ? "True" : "False"},
                                             {"af_content_id", tutorial->tutorialId},
                                             {"af_param_1", version}});
  } else if (const auto* rate = dynamic_cast<const RateEvent*>(&event)) {
    sdk.SendEvent("af_rate", {{"af_rating_value", Invariant::Format(rate->ratingValue)},
                              {"af_content_type", rate->contentType},
                              {"af_content_id", rate->contentId},
                              {"af_max_rating_value", Invariant::Format(rate->maxRatingValue)},
                              {"af_param_1", version}});
  } else if (const auto* achievement = dynamic_cast<const AchievementUnlockedEvent*>(&event)) {
    sdk.SendEvent("af_achievement_unlocked", {{"af_description", achievement->description}, {"af_param_1", version}});
  } else if (const auto* share = dynamic_cast<const SocialShareEvent*>(&event)) {
    sdk.SendEvent("af_share", {{"af_description", share->description}, {"af_param_1", version}});
  } else if (const auto* invite = dynamic_cast<const SocialInviteEvent*>(&event)) {
    sdk.SendEvent("af_invite", {{"af_description", invite->description}, {"af_param_1", version}});
  } else if (dynamic_cast<const LoginEvent*>(&event)) {
    sdk.SendEvent("af_login", versionOnly);
  } else if (dynamic_cast<const OpenedFromPushNotificationEvent*>(&event)) {
    sdk.SendEvent("af_opened_from_push_notification", versionOnly);
  } else if (const auto* impression = dynamic_cast<const ImpressionDataAdEvent*>(&event)) {
    // The name comes from the event itself instead of being fixed here. Its value goes through
    // Revenue(), unlike the other amounts, which use the general invariant format.
    sdk.SendEvent(impression->Name, {{"af_currency", impression->Currency},
                                     {"af_revenue", Revenue(impression->Value)},
                                     {"Precision", impression->Precision},
                                     {"AdNetwork", impression->AdNetwork},
                                     {"Country", impression->Country},
                                     {"af_param_1", version}});
  }
}

}  // namespace framework
