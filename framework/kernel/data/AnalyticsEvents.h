#pragma once
// The analytics vocabulary: small records, all IEvent, handed one at a time to the
// analytics facade (IAnalyticsProvider::SendEvent). Each analytics service picks the
// record types it understands and ignores the others. First cut: the design and error
// records, and the settings asset that switches analytics on in development.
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

class CompleteRegistrationEvent : public IEvent {};

// One line for logs and tools: the record's type, name and fields; "IEvent" for a record
// type this cut does not know.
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
