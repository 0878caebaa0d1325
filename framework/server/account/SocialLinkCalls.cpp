/*
 * Turns each link operation into one catalogue call: the factory creates it, the setters fill it,
 * and Send starts it with the caller's callbacks wrapped to fit. Without a factory or a call, the
 * failure callback runs at once, before the operation returns.
 */
#include "framework/server/account/SocialLinkCalls.h"

#include "framework/server/ErrorCodes.h"
#include "framework/server/account/AccountCalls.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

// The callbacks are moved into the closures because the reply can come after the caller's own
// copies are gone. Either may be empty, and that outcome then passes silently.
template <class C>
void Send(const std::shared_ptr<C>& call, std::function<void()> onOk, ISocialLinkCalls::Failed onFail) {
  call->Call([onOk = std::move(onOk)](CallBase&) { if (onOk) onOk(); },
             [onFail = std::move(onFail)](CallBase& failed) { if (onFail) onFail(failed.errorCode); });
}

}  // namespace

void SocialLinkCalls::Inject(platform::di::Container& container) { _callFactory = container.TryResolve<CallFactory>(); }

void SocialLinkCalls::CheckLink(const std::string& id, std::function<void()> onOk, Failed onFail) {
  auto call = _callFactory ? _callFactory->Create<CallCheckLink>() : nullptr;
  if (!call) {
    if (onFail) onFail(ErrorCodes::None);  // nothing was sent
    return;
  }
  call->id(id);
  Send(call, std::move(onOk), std::move(onFail));
}

void SocialLinkCalls::UpdateLink(const std::string& idUser, const std::string& id, const std::string& socialNetwork,
                                 const std::string& authCode, std::function<void()> onOk, Failed onFail) {
  auto call = _callFactory ? _callFactory->Create<CallUpdateLink>() : nullptr;
  if (!call) {
    if (onFail) onFail(ErrorCodes::None);
    return;
  }
  // The call's realName, email, extra and forceOverride are not set here, so those keys are not
  // added.
  call->id(id);
  call->idUser(idUser);
  call->socialNetwork(socialNetwork);
  call->authCode(authCode);
  Send(call, std::move(onOk), std::move(onFail));
}

}  // namespace framework
