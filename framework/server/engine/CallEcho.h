#pragma once
// "echo": sends a text as "voice" and reads the server's "message" back; no session.
#include <string>

#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"

namespace framework {

class CallEcho : public CallClass<CallEcho> {
 public:
  using Factory = CallCreator<CallEcho>;

  std::string message;

  static void Describe(platform::serial::Fields<CallEcho>& f) {
    f.Base<CallBase>();
    f("message", &CallEcho::message);
  }

  void voice(std::string text) { AddParameter("voice", std::move(text)); }

 protected:
  void OnInject() override { command = "echo"; }
};

}  // namespace framework
