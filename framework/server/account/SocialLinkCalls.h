#pragma once
// The account link of the start-up sign-in step over the catalogue's "User/CheckLink" and
// "User/UpdateLink". Each operation ends in one callback; a failure passes the call's
// error code.
#include <memory>
#include <tuple>

#include "framework/kernel/boot/ISocialLinkCalls.h"
#include "platform/di/Injectable.h"

namespace framework {

class CallFactory;

class SocialLinkCalls : public ISocialLinkCalls, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<ISocialLinkCalls>;

  void Inject(platform::di::Container& container) override;

  void CheckLink(const std::string& id, std::function<void()> onOk, Failed onFail) override;
  void UpdateLink(const std::string& idUser, const std::string& id, const std::string& socialNetwork,
                  const std::string& authCode, std::function<void()> onOk, Failed onFail) override;

 private:
  std::shared_ptr<CallFactory> _callFactory;
};

}  // namespace framework
