#pragma once
// The two roads of a report: queued with the telemetry once the player is identified;
// for an anonymous player, one call of its own at once, carrying no session. Anonymous
// calls are limited to MAX_ANONYMOUS_PER_MINUTE; the rest are counted and dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/engine/QuietCall.h"
#include "framework/services/errors/ErrorPorts.h"

namespace framework {

class BiGameEventUseCases;
class IWebCallEngine;

// "GameDataEvents/SendEventsAnonymous": "user_id" (the stored local user id, empty when
// none), "appsflyer_id" and "analytics_events". Quiet, and no carrier of the queue.
class CallSendAnonimousEvents : public CallClass<CallSendAnonimousEvents>, public IQuietCall {
 public:
  using Factory = CallCreator<CallSendAnonimousEvents>;
  static constexpr const char* COMMAND = "GameDataEvents/SendEventsAnonymous";

  static void Describe(platform::serial::Fields<CallSendAnonimousEvents>& f) { f.Base<CallBase>(); }
  bool ShouldSendBiGameEvents() const override { return false; }
  void Inject(platform::di::Container& container) override;

 protected:
  void OnInject() override;
};

class AnonymousErrorReporter : public IAnonymousErrorReporter {
 public:
  static constexpr int MAX_ANONYMOUS_PER_MINUTE = 10;

  AnonymousErrorReporter(std::shared_ptr<IWebCallEngine> webCallEngine, std::shared_ptr<IJsonSystem> json,
                         std::shared_ptr<CallFactory> callFactory);
  static std::shared_ptr<AnonymousErrorReporter> Create(platform::di::Container& container);

  void ReportError(const std::string& errorMessage, const std::string& stackTrace,
                   const std::string& errorType) override;

  void SetClock(std::function<double()> clock) { _clock = std::move(clock); }
  // Reports dropped by the limit, over the reporter's life.
  int64_t Dropped() const { return _dropped; }

 private:
  std::shared_ptr<IWebCallEngine> _webCallEngine;
  std::shared_ptr<IJsonSystem> _json;
  std::shared_ptr<CallFactory> _callFactory;
  std::function<double()> _clock;
  double _windowStart = -1e9;
  int _sentInWindow = 0;
  int64_t _dropped = 0;
  int64_t _droppedInWindow = 0;
};

class AuthenticatedErrorReporter : public IAuthenticatedErrorReporter {
 public:
  explicit AuthenticatedErrorReporter(std::shared_ptr<BiGameEventUseCases> useCases) : _useCases(std::move(useCases)) {}
  static std::shared_ptr<AuthenticatedErrorReporter> Create(platform::di::Container& container);

  void ReportError(const std::string& errorMessage, const std::string& stackTrace,
                   const std::string& errorType) override;

 private:
  std::shared_ptr<BiGameEventUseCases> _useCases;
};

}  // namespace framework
