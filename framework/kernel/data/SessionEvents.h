#pragma once
// The session events of the message bus: the outcome of the start-up login, and the
// synchronisation error that makes the application restart.
#include <cstdint>

#include "framework/kernel/bus/Handler.h"

namespace framework {

struct LoginOkEvent : IMessageBusEvent {};

struct LoginErrorEvent : IMessageBusEvent {
  LoginErrorEvent() = default;
  LoginErrorEvent(int32_t result_, int32_t errorCode_) : result(result_), errorCode(errorCode_) {}
  int32_t result = 0;     // the server call's result code
  int32_t errorCode = 0;  // the server's error code
};

struct SyncErrorEvent : IMessageBusEvent {
  SyncErrorEvent() = default;
  explicit SyncErrorEvent(int32_t errorCode) : ErrorCode(errorCode) {}
  int32_t ErrorCode = 0;
};

// A request to send the push token again.
struct EventRequestToken : IMessageBusEvent {};

}  // namespace framework
