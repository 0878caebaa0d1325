/*
 * Translates the game's analytics events into the social SDK's standard "fb_" events and reports
 * app activation. Initialize and Resume drive activation, while SendEvent picks the translation by
 * the event's runtime type. Its result says whether this adapter accepts the event, not whether
 * something was logged: kinds without a translation can still answer true.
 */
#include "framework/services/analytics/FacebookAnalyticsProvider.h"

#include "platform/di/Container.h"
#include "platform/sdk/socialevents/SocialEventsSdk.h"
#include "platform/text/Culture.h"

namespace framework {

using platform::sdk::SocialEventsSdk;

// The settings are optional here: TryResolve is used, and SendEvent asks Enabled() before sending
// anything.
std::shared_ptr<FacebookAnalyticsProvider> FacebookAnalyticsProvider::Create(platform::di::Container& container) {
  return std::make_shared<FacebookAnalyticsProvider>(container.TryResolve<AnalyticsSettings>());
}

// Activation has to wait for the SDK: if it is already initialized it is activated at once,
// otherwise from the completion callback. The callback fetches the shared SDK again and captures
// nothing, so it does not depend on this adapter's lifetime.
void FacebookAnalyticsProvider::Initialize(const std::string&, const std::string&) {
  SocialEventsSdk& sdk = SocialEventsSdk::Shared();
  if (sdk.IsInitialized()) sdk.ActivateApp();
  else sdk.Init([] { SocialEventsSdk::Shared().ActivateApp(); });
}

// Before initialization completes this does nothing; the callback passed to Init covers that first
// activation.
void FacebookAnalyticsProvider::Resume() {
  if (SocialEventsSdk::Shared().IsInitialized()) SocialEventsSdk::Shared().ActivateApp();
}

bool FacebookAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  // Disabled analytics and a null event both count as handled, so the caller gets true although
  // nothing was sent.
  if (!Enabled() || !event) return true;
  using platform::Invariant;
  SocialEventsSdk& sdk = SocialEventsSdk::Shared();
  const IEvent* e = event.get();
  if (const auto* business = dynamic_cast<const BusinessEvent*>(e)) {
    // Purchases go through LogPurchase, which takes price and currency as arguments; the currency
    // is repeated among the parameters. The item count is fixed at one per event.
    sdk.LogPurchase(business->Price, business->Currency,
                    {{"fb_num_items", "1"},
                     {"fb_content_type", business->ItemType},
                     {"fb_content_id", business->ItemId},
                     {"fb_currency", business->Currency}});
    return true;
  }
  // These three kinds are refused with false. They must return here, because whatever reaches the
  // end of the chain below is answered with true.
  if (dynamic_cast<const DesignEvent*>(e) || dynamic_cast<const ResourceEvent*>(e) ||
      dynamic_cast<const LevelAchievedEvent*>(e))
    return false;
  if (dynamic_cast<const CompleteRegistrationEvent*>(e)) {
    sdk.LogAppEvent("fb_mobile_complete_registration", std::nullopt, {});
  } else if (const auto* tutorial = dynamic_cast<const TutorialCompletionEvent*>(e)) {
    sdk.LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                    {{"fb_success", tutorial->success ? "1" : "0"}, {"fb_content_id", tutorial->tutorialId}});
  } else if (const auto* checkout = dynamic_cast<const CheckoutInitiatedEvent*>(e)) {
    // The price travels as the event's numeric value, whereas events without an amount pass
    // nullopt. Parameters are strings, so flags are written as "1" or "0".
    sdk.LogAppEvent("fb_mobile_initiated_checkout", checkout->price,
                    {{"fb_num_items", "1"},
                     {"fb_content_type", checkout->itemType},
                     {"fb_content_id", checkout->itemId},
                     {"fb_currency", checkout->currency},
                     {"fb_payment_info_available", checkout->isPaymentInfoAvailable ? "1" : "0"}});
  } else if (const auto* rate = dynamic_cast<const RateEvent*>(e)) {
    sdk.LogAppEvent("fb_mobile_rate", rate->ratingValue,
                    {{"fb_content_type", rate->contentType},
                     {"fb_content_id", rate->contentId},
                     {"fb_max_rating_value", Invariant::Format(rate->maxRatingValue)}});
  } else if (const auto* achievement = dynamic_cast<const AchievementUnlockedEvent*>(e)) {
    sdk.LogAppEvent("fb_mobile_achievement_unlocked", std::nullopt, {{"fb_description", achievement->description}});
  }
  // Also reached by kinds that matched no branch: they are accepted without being logged.
  return true;
}

}  // namespace framework
