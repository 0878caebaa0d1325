#include "framework/server/purchases/InAppSystem.h"

#include "platform/sdk/adid/AdvertisingIdClient.h"
#include "platform/system/Application.h"

namespace framework {

std::string InAppSystem::GetIDFA() {
  try {
    const platform::sdk::AdvertisingIdInfo info = platform::sdk::AdvertisingIdClient::Shared().GetAdvertisingIdInfo();
    if (!info.limitAdTracking && !info.id.empty()) return info.id;
  } catch (const platform::sdk::AdvertisingIdError&) {
  }
  return platform::Application::DeviceModel();
}

std::string InAppSystem::GetIDFV() { return platform::Application::DeviceUniqueIdentifier(); }

}  // namespace framework
