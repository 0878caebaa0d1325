#include "framework/server/CallUserController.h"

#include <string>

#include "framework/server/ErrorCodes.h"
#include "platform/core/Log.h"

namespace framework {

void CallUserController::Register(Completed, Failed actionRegisterFailed, const std::optional<GeoIpResult>& geoData) {
  Send("User/Register", actionRegisterFailed, geoData);
}

void CallUserController::Login(Completed, Failed actionLoginFailed, const std::optional<GeoIpResult>& geoData) {
  Send("User/Login", actionLoginFailed, geoData);
}

void CallUserController::Send(const char* command, const Failed& failed, const std::optional<GeoIpResult>& geoData) {
  if (!geoData) {
    platform::Log::Warning(std::string("#Server# ") + command + " not sent: there is no geo-IP result yet");
  } else {
    platform::Log::Warning(std::string("#Server# ") + command +
                           " not sent: this build has no connection to the game server");
  }
  // Nothing reached a server, so there is no server error code: the start-up shows no
  // login-error popup for a build that plays offline.
  if (failed) failed(RESULT_NOT_SENT, ErrorCodes::None);
}

}  // namespace framework
