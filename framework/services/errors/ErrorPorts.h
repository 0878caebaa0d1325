#pragma once
// The error module's ports: what it offers (capture of log entries, the player's
// identification, traces) and the two reporters it needs (one per road).
#include <string>
#include <string_view>

#include "platform/core/LogListeners.h"

namespace framework {

class IErrorCapture {
 public:
  virtual ~IErrorCapture() = default;
  // One log entry: its text, its stack trace and its type.
  virtual void HandleLog(std::string_view condition, std::string_view stackTrace, platform::LogType type) = 0;
};

class IErrorIdentification {
 public:
  virtual ~IErrorIdentification() = default;
  virtual void SetUserAsIdentified() = 0;
  virtual void SetUserAsAnonymous() = 0;
  virtual bool IsUserIdentified() const = 0;
};

class ISendTrace {
 public:
  virtual ~ISendTrace() = default;
  virtual void SendTrace(const std::string& trace) = 0;
};

class IAnonymousErrorReporter {
 public:
  virtual ~IAnonymousErrorReporter() = default;
  virtual void ReportError(const std::string& errorMessage, const std::string& stackTrace,
                           const std::string& errorType) = 0;
};

class IAuthenticatedErrorReporter {
 public:
  virtual ~IAuthenticatedErrorReporter() = default;
  virtual void ReportError(const std::string& errorMessage, const std::string& stackTrace,
                           const std::string& errorType) = 0;
};

}  // namespace framework
