/*
 * Sends error reports by two roads. The anonymous reporter wraps an error in a one-event telemetry
 * record, puts it into a new call as JSON and gives that to the web call engine, within a limit
 * per minute. The authenticated reporter keeps no limit and passes the error straight to the
 * telemetry use cases.
 */
#include "framework/services/errors/ErrorReporters.h"

#include <vector>

#include "framework/kernel/data/GameStaticModelBase.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/server/IWebCallEngine.h"
#include "framework/services/telemetry/BiGameEventModel.h"
#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/system/Preferences.h"

namespace framework {

void CallSendAnonimousEvents::OnInject() {
  command = COMMAND;
  AddParameter("user_id", platform::Preferences::Current().GetString(GameStaticModelBase::LOCAL_USER_ID_KEY, ""));
}

void CallSendAnonimousEvents::Inject(platform::di::Container& container) {
  CallClass<CallSendAnonimousEvents>::Inject(container);
  // Left out altogether when no provider is bound, whereas "user_id" is sent empty when none is
  // stored.
  if (auto info = container.TryResolve<IAnalyticsAppsFlyerInfo>()) AddParameter("appsflyer_id", info->GetAppsFlyerId());
}

AnonymousErrorReporter::AnonymousErrorReporter(std::shared_ptr<IWebCallEngine> webCallEngine,
                                               std::shared_ptr<IJsonSystem> json,
                                               std::shared_ptr<CallFactory> callFactory)
    : _webCallEngine(std::move(webCallEngine)), _json(std::move(json)), _callFactory(std::move(callFactory)),
      _clock([] { return platform::Time::UnscaledTime(); }) {}

std::shared_ptr<AnonymousErrorReporter> AnonymousErrorReporter::Create(platform::di::Container& container) {
  return std::make_shared<AnonymousErrorReporter>(container.TryResolve<IWebCallEngine>(),
                                                  container.TryResolve<IJsonSystem>(),
                                                  container.TryResolve<CallFactory>());
}

void AnonymousErrorReporter::ReportError(const std::string& errorMessage, const std::string& stackTrace,
                                         const std::string& errorType) {
  // The dependencies come from TryResolve and may be null. The report then ends here and counts
  // neither as sent nor as dropped.
  if (!_webCallEngine || !_json || !_callFactory) return;
  const double now = _clock();
  // A window is opened by a report, not by a timer. If one opens at 5 and six reports are dropped
  // in it, the first report at 65 or later logs that six and opens the next. The start value of
  // -1e9 lets the very first report open a window. The notice is a warning, a type ErrorHandler
  // ignores, so it causes no report itself.
  if (now - _windowStart >= 60) {
    if (_droppedInWindow > 0)
      platform::Log::Warning("ErrorModule: " + std::to_string(_droppedInWindow) +
                             " anonymous error reports were dropped in the last minute");
    _windowStart = now;
    _sentInWindow = 0;
    _droppedInWindow = 0;
  }
  if (_sentInWindow >= MAX_ANONYMOUS_PER_MINUTE) {
    ++_dropped;
    ++_droppedInWindow;
    return;
  }
  auto call = _callFactory->Create<CallSendAnonimousEvents>();
  // Checked before counting, so a call that could not be created uses up none of the minute's
  // places.
  if (!call) return;
  ++_sentInWindow;
  BiGameEventModel record;
  record.event_name = BiGameEventUseCases::ERROR_EVENT_NAME;
  // The values have no names, so their order is the format: message, stack trace, type.
  record.event_params = {errorMessage, stackTrace, errorType};
  call->AddParameter(CallBase::EVENTS_PARAMETER, _json->SerializeObject(std::vector<BiGameEventModel>{record}));
  _webCallEngine->AddNewCall(call);
}

std::shared_ptr<AuthenticatedErrorReporter> AuthenticatedErrorReporter::Create(platform::di::Container& container) {
  auto useCases = container.TryResolve<BiGameEventUseCases>();
  // A bound instance comes first, so that errors join the queue its other users fill.
  if (!useCases) useCases = BiGameEventUseCases::Create(container);
  return std::make_shared<AuthenticatedErrorReporter>(std::move(useCases));
}

void AuthenticatedErrorReporter::ReportError(const std::string& errorMessage, const std::string& stackTrace,
                                             const std::string& errorType) {
  if (_useCases) _useCases->EnqueueErrorEvent(errorMessage, stackTrace, errorType);
}

}  // namespace framework
