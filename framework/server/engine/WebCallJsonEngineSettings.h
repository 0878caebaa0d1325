#pragma once
// The call engine's debug settings: delays before sending and after receiving, and a
// forced reply. The engine does not read them; debug tools may.
#include <string>

#include "platform/serial/Serial.h"

namespace framework {

struct WebCallJsonEngineSettings {
  float SendDelay = 0;
  float ReceiveDelay = 0;
  bool ForceCallReply = false;
  std::string ForcedCallReplyContent = "NO_CONTENT";

  static void Describe(platform::serial::Fields<WebCallJsonEngineSettings>& f) {
    f("SendDelay", &WebCallJsonEngineSettings::SendDelay);
    f("ReceiveDelay", &WebCallJsonEngineSettings::ReceiveDelay);
    f("ForceCallReply", &WebCallJsonEngineSettings::ForceCallReply);
    f("ForcedCallReplyContent", &WebCallJsonEngineSettings::ForcedCallReplyContent);
  }
};

}  // namespace framework
