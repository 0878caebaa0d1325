#pragma once
// Connects the engine log to the error handler while enabled: every error and exception
// line, and on its first start the crash an earlier run recorded, as "Exception".
#include <memory>

#include "framework/services/errors/ErrorPorts.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class ErrorHandler;

class ErrorCaptureManager : public platform::Component, public platform::di::IInjectable {
 public:
  static void Describe(platform::serial::Fields<ErrorCaptureManager>&) {}

  std::shared_ptr<IErrorCapture> ErrorCapture;
  std::shared_ptr<IErrorIdentification> UserIdentification;

  void Inject(platform::di::Container& container) override;
  void NotifyUserIdentified();
  void NotifyUserAnonymous();

  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<ErrorHandler> _handler;
  platform::Connection _logConnection;
};

}  // namespace framework
