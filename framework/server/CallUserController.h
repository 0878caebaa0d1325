#pragma once
// Registration and login with the game server, as the start-up login step and the game's
// keep-logged-in loop call them. Every call ends with exactly one of its callbacks:
// completed, or failed with the call's result and the server's error code. The
// implementation (CallUserController) is in the server layer's session library.
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/kernel/bus/Handler.h"
#include "framework/server/GeoIp.h"

namespace framework {

// Posted after a successful registration or login, after the caller's completed callback.
struct EventUserLoaded : IMessageBusEvent {};

class ICallUserController {
 public:
  using Completed = std::function<void()>;
  using Failed = std::function<void(int32_t result, int32_t errorCode)>;

  // The result of a call that could not be sent.
  static constexpr int32_t RESULT_NOT_SENT = 0;

  virtual ~ICallUserController() = default;
  // "User/Register": needs a geo-IP result; without one the call fails before anything is sent.
  virtual void Register(Completed actionRegisterCompleted, Failed actionRegisterFailed,
                        const std::optional<GeoIpResult>& geoData) = 0;
  // "User/Login" with the stored local user id; answers like Register.
  virtual void Login(Completed actionLoginCompleted, Failed actionLoginFailed,
                     const std::optional<GeoIpResult>& geoData) = 0;
};

}  // namespace framework
