/*
 * Turns an analytics record into one line of text, and tells whether the program is a release
 * build on a phone. DescribeEvent tries the record types in turn with dynamic_cast, and the first
 * match builds the line from that record's fields. Floating-point numbers go through the to_chars
 * helpers and enum values through the name tables that the header declares beside each enum.
 */
#include "framework/kernel/data/AnalyticsEvents.h"

#include <charconv>

#include "platform/system/Application.h"

namespace framework {
namespace {

// The shortest text that reads back as the same float, whatever the locale.
std::string FloatText(float value) {
  // The shortest form of a float needs at most 15 characters, as in -1.1754944e-38, so the buffer
  // cannot run out and the error code is not read.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero; result.ptr is one past the last character, so the string
  // is built from the range.
  return std::string(buffer, result.ptr);
}

// Separate from FloatText because a float widened to double shows its rounding: 1.99f would print
// as 1.9900000095367432 here, but as 1.99 there.
std::string DoubleText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A value outside the enum's name table yields a null pointer and is written as its number, so a
// severity cast from 9 prints "9".
template <class E>
std::string Name(E value) {
  const std::string_view* name = platform::serial::EnumToName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

void AppendList(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  out += ']';
}

}  // namespace

// A class derived from one of these records would match its base's branch, so the more derived
// type must be tested first. A new record type needs a branch of its own here to be described by
// its fields.
std::string DescribeEvent(const IEvent& event) {
  if (const auto* design = dynamic_cast<const DesignEvent*>(&event)) {
    std::string out = "DesignEvent " + design->Name + " value=";
    // An absent value prints "none", while a value of 0 prints "0", which keeps the two cases
    // apart in the log.
    out += design->Value ? FloatText(*design->Value) : "none";
    out += " parameters={";
    bool first = true;
    // The map iterates in key order, so parameters added as b=2, a=1 still print as {a=1,b=2}.
    for (const auto& [key, value] : design->Parameters) {
      if (!first) out += ',';
      first = false;
      out += key + '=' + value;
    }
    out += "} categories=";
    AppendList(out, design->Categories);
    return out;
  }
  if (const auto* error = dynamic_cast<const ErrorEvent*>(&event)) {
    return "ErrorEvent " + error->Name + " severity=" + Name(error->Severity) + " message=" + error->Message;
  }
  if (const auto* e = dynamic_cast<const ResourceEvent*>(&event))
    return "ResourceEvent " + Name(e->OperationType) + " itemType=" + e->ItemType + " itemId=" + e->ItemId +
           " amount=" + FloatText(e->ResourceAmount) + " resource=" + e->ResourceType;
  // The store's receipt and signature stay out of the line.
  if (const auto* e = dynamic_cast<const BusinessEvent*>(&event))
    return "BusinessEvent itemType=" + e->ItemType + " itemId=" + e->ItemId + " price=" + FloatText(e->Price) +
           " priceString=" + e->PriceString + " currency=" + e->Currency + " screen=" + e->Screen;
  if (const auto* e = dynamic_cast<const VideoAdEvent*>(&event))
    return "VideoAdEvent " + e->Name + " action=" + Name(e->action) + " zone=" + e->zone + " provider=" + e->adProvider +
           " type=" + Name(e->adType);
  if (const auto* e = dynamic_cast<const CheckoutInitiatedEvent*>(&event))
    return "CheckoutInitiatedEvent itemType=" + e->itemType + " itemId=" + e->itemId + " price=" + FloatText(e->price) +
           " currency=" + e->currency;
  if (dynamic_cast<const CompleteRegistrationEvent*>(&event)) return "CompleteRegistrationEvent";
  if (const auto* e = dynamic_cast<const TutorialCompletionEvent*>(&event))
    return "TutorialCompletionEvent " + e->tutorialId + (e->success ? " success" : " failed");
  if (const auto* e = dynamic_cast<const LevelAchievedEvent*>(&event))
    return "LevelAchievedEvent level=" + std::to_string(e->level) + " score=" + std::to_string(e->score);
  // The rating is written before the maximum, the reverse of the constructor's order: RateEvent(5,
  // 4) gives "rating=4/5".
  if (const auto* e = dynamic_cast<const RateEvent*>(&event))
    return "RateEvent " + e->contentId + " rating=" + FloatText(e->ratingValue) + "/" + FloatText(e->maxRatingValue);
  if (const auto* e = dynamic_cast<const AchievementUnlockedEvent*>(&event)) return "AchievementUnlockedEvent " + e->description;
  if (const auto* e = dynamic_cast<const SocialInviteEvent*>(&event)) return "SocialInviteEvent " + e->description;
  if (const auto* e = dynamic_cast<const SocialShareEvent*>(&event)) return "SocialShareEvent " + e->description;
  if (dynamic_cast<const LoginEvent*>(&event)) return "LoginEvent";
  if (dynamic_cast<const OpenedFromPushNotificationEvent*>(&event)) return "OpenedFromPushNotificationEvent";
  if (const auto* e = dynamic_cast<const AdImpressionEvent*>(&event))
    return "AdImpressionEvent " + e->Name + " platform=" + e->AdPlatform + " source=" + e->AdSource + " unit=" +
           e->AdUnit + " format=" + e->AdFormat + " value=" + DoubleText(e->Value) + " " + e->Currency;
  // Both revenue records share this body through AdRevenueData, which does not know which record
  // it belongs to, so the caller passes the type's name. IDFA and IDFV are not written.
  auto revenue = [](const char* type, const AdRevenueData& e) {
    return std::string(type) + " " + e.Name + " value=" + DoubleText(e.Value) + " " + e.Currency + " precision=" +
           e.Precision + " network=" + e.AdNetwork + " country=" + e.Country;
  };
  if (const auto* e = dynamic_cast<const AdWatchEvent*>(&event)) return revenue("AdWatchEvent", *e);
  if (const auto* e = dynamic_cast<const ImpressionDataAdEvent*>(&event)) return revenue("ImpressionDataAdEvent", *e);
  return "IEvent";
}

// Evaluated anew on each call. The settings' overloads without arguments pass the answer on to
// those that take a bool.
bool AnalyticsSettings::IsReleaseOnDevice() {
  const platform::RuntimePlatform where = platform::Application::Platform();
  const bool onDevice = where == platform::RuntimePlatform::Android || where == platform::RuntimePlatform::IPhone;
  return onDevice && !platform::Application::IsDebugBuild();
}

}  // namespace framework
