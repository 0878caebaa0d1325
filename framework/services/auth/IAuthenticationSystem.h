#pragma once
// The player's sign-in with the platform's game service. Authenticate answers exactly
// once: onSucceed with the platform user id, or onError with the platform's error text.
// Implementations keep the preference "HasBeenAuthenticated" (1 or 0), which the
// start-up sign-in step reads.
#include <functional>
#include <string>

namespace framework {

class IAuthenticationSystem {
 public:
  static constexpr const char* HAS_BEEN_AUTHENTICATED = "HasBeenAuthenticated";

  virtual ~IAuthenticationSystem() = default;
  // "GooglePlay", "GameCenter" or "Editor".
  virtual std::string SocialNetworkName() const = 0;
  virtual void Authenticate(std::function<void(const std::string&)> onSucceed,
                            std::function<void(const std::string&)> onError) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The platform user id while signed in, else empty.
  virtual std::string GetUserId() const = 0;
  // A one-time code the game server can verify with the platform, so an account link
  // is checked on the server instead of trusting the id the client sends; empty when
  // the platform has none.
  virtual std::string GetServerAuthCode() const = 0;
  virtual void SignOff() = 0;
};

}  // namespace framework
