#pragma once
// Stand-in of the attribution service's SDK: the device id it gives this install, which
// the game server matches attributions by. Its behaviour: Answer gives the id; every other
// behaviour gives an empty id (the SDK has none yet).
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"

namespace platform::sdk {

class AttributionSdk {
 public:
  // The process's one SDK.
  static AttributionSdk& Shared();

  std::string GetDeviceId();

  // Made once per process until set: the SDK's "<milliseconds>-<19 digits>" form.
  const std::string& DeviceId();
  void SetDeviceId(std::string id) { _deviceId = std::move(id); }

  ScriptedBehaviour behaviour;

  // A fresh id, an empty script answering every request; for tests.
  void Reset();

 private:
  std::string _deviceId;
};

}  // namespace platform::sdk
