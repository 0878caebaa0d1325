#pragma once
// The two server calls that link a platform account to the game profile, as the
// start-up sign-in step sends them: "User/CheckLink" with the platform user id, and
// "User/UpdateLink" with the profile's id, the platform user id, the network's name and
// the platform's one-time auth code, which the server verifies with the platform before
// it links. The server call catalogue implements this; each call ends with one callback.
#include <cstdint>
#include <functional>
#include <string>

namespace framework {

class ISocialLinkCalls {
 public:
  using Failed = std::function<void(int32_t errorCode)>;

  virtual ~ISocialLinkCalls() = default;
  virtual void CheckLink(const std::string& id, std::function<void()> onOk, Failed onFail) = 0;
  virtual void UpdateLink(const std::string& idUser, const std::string& id, const std::string& socialNetwork,
                          const std::string& authCode, std::function<void()> onOk, Failed onFail) = 0;
};

}  // namespace framework
