#pragma once
// Stand-in of the platform's advertising-id client, which the game reaches synchronously
// through its bridge to the device. Its behaviour: Answer gives the id; Refuse gives the
// platform's answer with limited ad tracking on (and no id); Fail, Late and Never fail the
// lookup with AdvertisingIdError (a bridge never waits on the frame).
#include <stdexcept>
#include <string>

#include "platform/sdk/ScriptedBehaviour.h"

namespace platform::sdk {

struct AdvertisingIdInfo {
  std::string id;
  bool limitAdTracking = false;
};

class AdvertisingIdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AdvertisingIdClient {
 public:
  // The device's one client.
  static AdvertisingIdClient& Shared();

  AdvertisingIdInfo GetAdvertisingIdInfo();

  // A random UUID made once per process until set.
  const std::string& Id();
  void SetId(std::string id) { _id = std::move(id); }

  ScriptedBehaviour behaviour;

  // A fresh id, an empty script answering every request; for tests.
  void Reset();

 private:
  std::string _id;
};

}  // namespace platform::sdk
