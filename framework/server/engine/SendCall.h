#pragma once
// A call of the registry sent in one step, for the systems that turn operations into
// calls:
//
//   SendCall<CallInvite>(calls, [&](CallInvite& call) { call.FullNick(nick); },
//                        [](CallInvite& done) { ... }, [](int32_t errorCode) { ... });
//
// Exactly one of onOk (with the call, its reply read) and onFail (with the call's error
// code) runs. A class the registry cannot make fails at once with NotImplemented and
// sends nothing. Answers whether the call went to the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/server/ErrorCodes.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Log.h"

namespace framework {

template <class C, class Setup, class Ok, class Fail>
bool SendCall(CallFactory& calls, Setup&& setup, Ok onOk, Fail onFail) {
  std::shared_ptr<C> call = calls.Create<C>();
  if (!call) {
    onFail(static_cast<int32_t>(ErrorCodes::NotImplemented));
    return false;
  }
  setup(*call);
  call->Call([onOk = std::move(onOk)](CallBase& done) mutable { onOk(static_cast<C&>(done)); },
             [onFail = std::move(onFail)](CallBase& done) mutable { onFail(done.errorCode); });
  return true;
}

// The same for operations whose callbacks receive the call either way; an empty callback
// is skipped. Without a registry, or for a class it cannot make, nothing is sent and the
// caller hears nothing: there is no call to hand over (logged).
template <class C, class Setup>
bool SendCallAnswering(CallFactory* calls, Setup&& setup, std::function<void(C&)> onOk,
                       std::function<void(C&)> onFail) {
  std::shared_ptr<C> call = calls ? calls->Create<C>() : nullptr;
  if (!call) {
    platform::Log::Error("No server call " + std::string(C::COMMAND) + " to send");
    return false;
  }
  setup(*call);
  call->Call(
      [onOk = std::move(onOk)](CallBase& done) {
        if (onOk) onOk(static_cast<C&>(done));
      },
      [onFail = std::move(onFail)](CallBase& done) {
        if (onFail) onFail(static_cast<C&>(done));
      });
  return true;
}

}  // namespace framework
