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
#include <memory>
#include <utility>

#include "framework/server/ErrorCodes.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"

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

}  // namespace framework
