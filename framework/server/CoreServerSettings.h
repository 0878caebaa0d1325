#pragma once
// The server settings asset ("Settings/CoreServerSettings"). First cut: the switches the
// login reads; the content-server address and the payload cipher come with the call engine.
#include "platform/serial/Serial.h"

namespace framework {

struct CoreServerSettings {
  // Development switches that always read false in this system.
  bool ForceUserId() const { return false; }
  bool ForceRegister() const { return false; }

  bool avoidSocialLinking = false;  // honoured only in a development build
  bool AvoidSocialLinking() const;

  static void Describe(platform::serial::Fields<CoreServerSettings>& f) {
    f("AvoidSocialLinking", &CoreServerSettings::avoidSocialLinking);
  }
};

}  // namespace framework
