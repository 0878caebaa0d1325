#pragma once
// Stand-in of the platform's advertising-id client, which the game reaches synchronously
// through its bridge to the device. Its behaviour: Answer gives the id; Refuse gives the
// platform's answer with limited ad tracking on (and no id); Fail, Late and Never fail the
// lookup with AdvertisingIdError (a bridge never waits on the frame).
#include <stdexcept>
#include <string>
#include <string_view>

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

  // The install's file of the id, under the persistent data folder.
  static constexpr std::string_view ID_FILE = "advertising-id";

  // The id kept with the install (ID_FILE), a random UUID made and kept when there is
  // none or it does not read; until set.
  const std::string& Id();
  void SetId(std::string id) { _id = std::move(id); }

  ScriptedBehaviour behaviour;

  // The id read again from the install, an empty script answering every request; for tests.
  void Reset();

 private:
  std::string _id;
};

}  // namespace platform::sdk
