#include "platform/sdk/attribution/AttributionSdk.h"

#include <chrono>
#include <cstdint>

#include "platform/crypto/Crypto.h"

namespace platform::sdk {

AttributionSdk& AttributionSdk::Shared() {
  static AttributionSdk sdk;
  return sdk;
}

const std::string& AttributionSdk::DeviceId() {
  if (_deviceId.empty()) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string random = crypto::RandomBytes(8);
    uint64_t digits = 0;
    for (unsigned char byte : random) digits = digits << 8 | byte;
    std::string tail = std::to_string(digits % 10000000000000000000ULL);
    tail.insert(0, 19 - tail.size(), '0');
    _deviceId = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" + tail;
  }
  return _deviceId;
}

std::string AttributionSdk::GetDeviceId() {
  return behaviour.Next().kind == Behaviour::Kind::Answer ? DeviceId() : std::string();
}

void AttributionSdk::Reset() {
  _deviceId.clear();
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
