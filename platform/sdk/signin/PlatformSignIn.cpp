#include "platform/sdk/signin/PlatformSignIn.h"

#include "platform/crypto/Crypto.h"

namespace platform::sdk {

PlatformSignIn& PlatformSignIn::Shared() {
  static PlatformSignIn service;
  return service;
}

void PlatformSignIn::Authenticate(Done done) {
  auto signIn = [this, done] {
    _signedIn = true;
    if (done) done(true, _userId);
  };
  auto notSignedIn = [done](const std::string& reason) {
    if (done) done(false, reason);
  };
  behaviour.Play({signIn, notSignedIn, notSignedIn});
}

std::string PlatformSignIn::ServerAuthCode() {
  if (!_signedIn) return {};
  std::string code = crypto::ToHex(crypto::RandomBytes(16));
  std::lock_guard lock(_codesMutex);
  _codes.emplace(code, _userId);
  return code;
}

std::optional<std::string> PlatformSignIn::RedeemServerAuthCode(const std::string& code) {
  std::lock_guard lock(_codesMutex);
  auto it = _codes.find(code);
  if (it == _codes.end()) return std::nullopt;
  std::string user = std::move(it->second);
  _codes.erase(it);
  return user;
}

void PlatformSignIn::Reset() {
  _userId = DEFAULT_USER_ID;
  _signedIn = false;
  behaviour.Reset();
  behaviour.SetDefault(Behaviour::Answer());
  std::lock_guard lock(_codesMutex);
  _codes.clear();
}

}  // namespace platform::sdk
