#include "platform/sdk/adid/AdvertisingIdClient.h"

#include "platform/sdk/DeviceIds.h"

namespace platform::sdk {

AdvertisingIdClient& AdvertisingIdClient::Shared() {
  static AdvertisingIdClient client;
  return client;
}

const std::string& AdvertisingIdClient::Id() {
  if (_id.empty()) _id = NewUuid();
  return _id;
}

AdvertisingIdInfo AdvertisingIdClient::GetAdvertisingIdInfo() {
  const Behaviour answer = behaviour.Next();
  switch (answer.kind) {
    case Behaviour::Kind::Answer: return {Id(), false};
    case Behaviour::Kind::Refuse: return {"", true};
    case Behaviour::Kind::Fail: throw AdvertisingIdError("advertising id: " + answer.reason);
    case Behaviour::Kind::Late:
    case Behaviour::Kind::Never: break;
  }
  throw AdvertisingIdError("advertising id: the platform did not answer");
}

void AdvertisingIdClient::Reset() {
  _id.clear();
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
}

}  // namespace platform::sdk
