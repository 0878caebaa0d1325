/*
 * Carries the outcome of a server call to whoever listens on the bus. Each event holds a shared
 * pointer to its call, so the call outlives the engine's own interest in it for as long as a
 * handler keeps the event. The error events add what is known of the failure: a server error has
 * its code, a client error the exception, and a proxy error fixed texts.
 */
#pragma once
// The bus events of server calls. Every call that ends with result 1 posts OnCallBaseOk;
// a session in use on another device posts OnCallAnotherDeviceError. The web call engine
// posts one of the call events per reply (and CallStartedEvent per try).
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "framework/kernel/bus/Handler.h"
#include "framework/server/ErrorCodes.h"

namespace framework {

// A forward declaration is enough for the shared pointers below and spares this header the include
// of CallBase.h.
class CallBase;

struct OnCallBaseOk : IMessageBusEvent {
  explicit OnCallBaseOk(std::shared_ptr<CallBase> call) : CallObject(std::move(call)) {}
  std::shared_ptr<CallBase> CallObject;
};

struct OnCallAnotherDeviceError : IMessageBusEvent {
  explicit OnCallAnotherDeviceError(std::shared_ptr<CallBase> call) : CallObject(std::move(call)) {}
  std::shared_ptr<CallBase> CallObject;
};

struct CallStartedEvent : IMessageBusEvent {
  explicit CallStartedEvent(std::shared_ptr<CallBase> call) : Call(std::move(call)) {}
  std::shared_ptr<CallBase> Call;
};

struct CallSuccessEvent : IMessageBusEvent {
  CallSuccessEvent(std::shared_ptr<CallBase> call, std::string reply)
      : Call(std::move(call)), Reply(std::move(reply)) {}
  std::shared_ptr<CallBase> Call;
  std::string Reply;  // deciphered
};

struct CallServerErrorEvent : IMessageBusEvent {
  CallServerErrorEvent(std::shared_ptr<CallBase> call, int32_t errorCode, std::string reply)
      : Call(std::move(call)), ErrorId(std::to_string(errorCode)), ErrorCode(errorCode), Reply(std::move(reply)) {}
  std::shared_ptr<CallBase> Call;
  // The code as decimal text: 101 gives "101".
  std::string ErrorId;
  int32_t ErrorCode;
  std::string Reply;
};

struct CallClientErrorEvent : IMessageBusEvent {
  CallClientErrorEvent(std::exception_ptr exception, std::string message, std::shared_ptr<CallBase> call,
                       std::string reply)
      : Exception(std::move(exception)), Message(std::move(message)), Call(std::move(call)), Reply(std::move(reply)) {}
  // Keeps the original exception, so a handler can rethrow it to learn its type.
  std::exception_ptr Exception;
  std::string Message;  // the exception's text
  std::shared_ptr<CallBase> Call;
  std::string Reply;
};

// Has the same ErrorId, ErrorCode and Reply members as CallServerErrorEvent, but filled with
// constants: Reply holds a text for this error, not something the server sent.
struct CallProxyErrorEvent : IMessageBusEvent {
  static constexpr const char* PROXY_ERROR_ID = "PROXY_ERROR";
  static constexpr const char* PROXY_ERROR_TEXT = "Your ISP or proxy is blocking the connection to the game servers.";

  explicit CallProxyErrorEvent(std::shared_ptr<CallBase> call) : Call(std::move(call)) {}
  std::shared_ptr<CallBase> Call;
  std::string ErrorId = PROXY_ERROR_ID;
  int32_t ErrorCode = ErrorCodes::ConnectionError;
  std::string Reply = PROXY_ERROR_TEXT;
};

}  // namespace framework
