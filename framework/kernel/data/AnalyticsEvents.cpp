#include "framework/kernel/data/AnalyticsEvents.h"

#include <charconv>

#include "platform/system/Application.h"

namespace framework {
namespace {

// The shortest text that reads back as the same float, whatever the locale.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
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

std::string DescribeEvent(const IEvent& event) {
  if (const auto* design = dynamic_cast<const DesignEvent*>(&event)) {
    std::string out = "DesignEvent " + design->Name + " value=";
    out += design->Value ? FloatText(*design->Value) : "none";
    out += " parameters={";
    bool first = true;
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
    const std::string_view* severity = platform::serial::EnumToName(error->Severity);
    return "ErrorEvent " + error->Name + " severity=" + std::string(severity ? *severity : "?") +
           " message=" + error->Message;
  }
  if (const auto* resource = dynamic_cast<const ResourceEvent*>(&event)) {
    const std::string_view* operation = platform::serial::EnumToName(resource->OperationType);
    return "ResourceEvent " + std::string(operation ? *operation : "?") + " itemType=" + resource->ItemType +
           " itemId=" + resource->ItemId + " amount=" + FloatText(resource->ResourceAmount) +
           " resource=" + resource->ResourceType;
  }
  if (dynamic_cast<const CompleteRegistrationEvent*>(&event)) return "CompleteRegistrationEvent";
  return "IEvent";
}

bool AnalyticsSettings::IsReleaseOnDevice() {
  const platform::RuntimePlatform where = platform::Application::Platform();
  const bool onDevice = where == platform::RuntimePlatform::Android || where == platform::RuntimePlatform::IPhone;
  return onDevice && !platform::Application::IsDebugBuild();
}

}  // namespace framework
