#pragma once
// Registration and login with the game server. Every call ends with exactly one of its
// callbacks: completed, or failed with the call's result and the server's error code.
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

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

// First cut: the platform has no web requests yet, so both calls fail at once with
// RESULT_NOT_SENT and ErrorCodes::None (no server answered), and say why in the log.
class CallUserController : public ICallUserController {
 public:
  using Interfaces = std::tuple<ICallUserController>;

  void Register(Completed actionRegisterCompleted, Failed actionRegisterFailed,
                const std::optional<GeoIpResult>& geoData) override;
  void Login(Completed actionLoginCompleted, Failed actionLoginFailed,
             const std::optional<GeoIpResult>& geoData) override;

 private:
  void Send(const char* command, const Failed& failed, const std::optional<GeoIpResult>& geoData);
};

}  // namespace framework
