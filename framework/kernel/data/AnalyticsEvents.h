#pragma once
// The analytics vocabulary: small records, all IEvent, handed one at a time to the
// analytics facade (IAnalyticsProvider::SendEvent). Each analytics service picks the
// record types it understands and ignores the others. Each record's constructor sets its
// fields once.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace framework {

class IEvent {
 public:
  virtual ~IEvent() = default;
};

// A named game or framework event with optional text parameters, categories and number.
class DesignEvent : public IEvent {
 public:
  DesignEvent(std::string name, std::map<std::string, std::string> parameters = {},
              std::vector<std::string> categories = {}, std::optional<float> value = std::nullopt)
      : Name(std::move(name)), Value(value), Parameters(std::move(parameters)), Categories(std::move(categories)) {}

  std::string Name;
  std::optional<float> Value;  // absent when the sender gave none (not zero)
  std::map<std::string, std::string> Parameters;
  std::vector<std::string> Categories;
};

class ErrorEvent : public IEvent {
 public:
  enum class ESeverity : int32_t { Info = 0, Warning = 1, Error = 2, Critical = 3, Debug = 4 };

  ErrorEvent(std::string name, ESeverity severity, std::string message)
      : Name(std::move(name)), Severity(severity), Message(std::move(message)) {}

  std::string Name;
  ESeverity Severity;
  std::string Message;
};

PLATFORM_SERIAL_ENUM_NAMES(ErrorEvent::ESeverity, Info, Warning, Error, Critical, Debug)

// A resource gained (Addition) or spent (Substraction), and what caused it.
class ResourceEvent : public IEvent {
 public:
  enum class EType : int32_t { Addition = 0, Substraction = 1 };

  ResourceEvent(EType operationType, std::string itemType, std::string itemId, float resourceAmount,
                std::string resourceType)
      : OperationType(operationType), ItemType(std::move(itemType)), ItemId(std::move(itemId)),
        ResourceAmount(resourceAmount), ResourceType(std::move(resourceType)) {}

  EType OperationType;
  std::string ItemType;
  std::string ItemId;
  float ResourceAmount;
  std::string ResourceType;
};

PLATFORM_SERIAL_ENUM_NAMES(ResourceEvent::EType, Addition, Substraction)

// A real-money purchase with the store's receipt and signature.
class BusinessEvent : public IEvent {
 public:
  BusinessEvent(std::string itemType, std::string itemId, float price, std::string priceString, std::string currency,
                std::string screen, std::string receipt, std::string signature)
      : ItemType(std::move(itemType)), ItemId(std::move(itemId)), Price(price), PriceString(std::move(priceString)),
        Currency(std::move(currency)), Screen(std::move(screen)), Receipt(std::move(receipt)),
        Signature(std::move(signature)) {}

  std::string ItemType;
  std::string ItemId;
  float Price;
  std::string PriceString;
  std::string Currency;
  std::string Screen;
  std::string Receipt;
  std::string Signature;
};

// A step of a video ad for a placement (`zone`) and provider.
class VideoAdEvent : public IEvent {
 public:
  enum class VIDEO_AD_EVENT_ACTION : int32_t { Printed = 0, Cancelled = 1, Saw = 2, Available = 3, NoVideos = 4, MaxVideos = 5 };
  enum class VIDEO_AD_TYPE : int32_t { Rewarded = 0, Interstitial = 1 };

  VideoAdEvent(VIDEO_AD_EVENT_ACTION action_, std::string zone_, std::string adProvider_, VIDEO_AD_TYPE adType_)
      : action(action_), zone(std::move(zone_)), adProvider(std::move(adProvider_)), adType(adType_) {}

  std::string Name = "VIDEO";
  VIDEO_AD_EVENT_ACTION action;
  std::string zone;
  std::string adProvider;
  VIDEO_AD_TYPE adType;
};

PLATFORM_SERIAL_ENUM_NAMES(VideoAdEvent::VIDEO_AD_EVENT_ACTION, Printed, Cancelled, Saw, Available, NoVideos, MaxVideos)
PLATFORM_SERIAL_ENUM_NAMES(VideoAdEvent::VIDEO_AD_TYPE, Rewarded, Interstitial)

class CheckoutInitiatedEvent : public IEvent {
 public:
  CheckoutInitiatedEvent(std::string itemType_, std::string itemId_, float price_, std::string currency_)
      : itemType(std::move(itemType_)), itemId(std::move(itemId_)), price(price_), currency(std::move(currency_)) {}

  std::string itemType;
  std::string itemId;
  float price;
  std::string currency;
  bool isPaymentInfoAvailable = true;
};

class CompleteRegistrationEvent : public IEvent {};

class TutorialCompletionEvent : public IEvent {
 public:
  explicit TutorialCompletionEvent(std::string tutorialId_) : tutorialId(std::move(tutorialId_)) {}
  std::string tutorialId;
  bool success = true;
};

class LevelAchievedEvent : public IEvent {
 public:
  LevelAchievedEvent(int32_t level_, int32_t score_) : level(level_), score(score_) {}
  int32_t level;
  int32_t score;
};

// The app's rating; the maximum comes first.
class RateEvent : public IEvent {
 public:
  RateEvent(float maxRatingValue_, float ratingValue_) : ratingValue(ratingValue_), maxRatingValue(maxRatingValue_) {}
  std::string contentId = "APP_RATE";
  std::string contentType = "APP_RATE";
  float ratingValue;
  float maxRatingValue;
};

class AchievementUnlockedEvent : public IEvent {
 public:
  explicit AchievementUnlockedEvent(std::string description_) : description(std::move(description_)) {}
  std::string description;
};

class SocialInviteEvent : public IEvent {
 public:
  explicit SocialInviteEvent(std::string description_) : description(std::move(description_)) {}
  std::string description;
};

class SocialShareEvent : public IEvent {
 public:
  explicit SocialShareEvent(std::string description_) : description(std::move(description_)) {}
  std::string description;
};

class LoginEvent : public IEvent {};

class OpenedFromPushNotificationEvent : public IEvent {};

class AdImpressionEvent : public IEvent {
 public:
  AdImpressionEvent(std::string name, std::string adPlatform, std::string adSource, std::string adUnit,
                    std::string adFormat, std::string currency, double value)
      : Name(std::move(name)), AdPlatform(std::move(adPlatform)), AdSource(std::move(adSource)),
        AdUnit(std::move(adUnit)), AdFormat(std::move(adFormat)), Currency(std::move(currency)), Value(value) {}

  std::string Name;
  std::string AdPlatform;
  std::string AdSource;
  std::string AdUnit;
  std::string AdFormat;
  std::string Currency;
  double Value;
};

// The fields of the two ad revenue records, which are told apart by their type.
struct AdRevenueData {
  AdRevenueData(std::string name, std::string currency, double value, std::string precision, std::string adNetwork,
                std::string country, std::string idfa, std::string idfv)
      : Name(std::move(name)), Currency(std::move(currency)), Value(value), Precision(std::move(precision)),
        AdNetwork(std::move(adNetwork)), Country(std::move(country)), IDFA(std::move(idfa)), IDFV(std::move(idfv)) {}

  std::string Name;
  std::string Currency;
  double Value;
  std::string Precision;
  std::string AdNetwork;
  std::string Country;
  std::string IDFA;
  std::string IDFV;
};

class AdWatchEvent : public IEvent, public AdRevenueData {
 public:
  using AdRevenueData::AdRevenueData;
};

class ImpressionDataAdEvent : public IEvent, public AdRevenueData {
 public:
  using AdRevenueData::AdRevenueData;
};

// One line for logs and tools: the record's type and fields; "IEvent" for a record type
// this list does not know.
std::string DescribeEvent(const IEvent& event);

// The settings asset ("Settings/AnalyticsSettings") bound by the analytics installer.
class AnalyticsSettings {
 public:
  bool _analyticsInDevelopmentEnabled = false;
  bool _testPurchaseAnalyticsEnabled = false;

  static void Describe(platform::serial::Fields<AnalyticsSettings>& f) {
    f("_analyticsInDevelopmentEnabled", &AnalyticsSettings::_analyticsInDevelopmentEnabled);
    f("_testPurchaseAnalyticsEnabled", &AnalyticsSettings::_testPurchaseAnalyticsEnabled);
  }

  // A release build on a phone always sends; the editor and development builds follow the
  // switches.
  bool areAnalyticsEnabled() const { return areAnalyticsEnabled(IsReleaseOnDevice()); }
  bool areTestPurchaseAnalyticsEnabled() const { return areTestPurchaseAnalyticsEnabled(IsReleaseOnDevice()); }
  bool areAnalyticsEnabled(bool releaseOnDevice) const { return releaseOnDevice || _analyticsInDevelopmentEnabled; }
  bool areTestPurchaseAnalyticsEnabled(bool releaseOnDevice) const {
    return releaseOnDevice || _testPurchaseAnalyticsEnabled;
  }

  // Not a development build, and running on Android or iPhone.
  static bool IsReleaseOnDevice();
};

}  // namespace framework
