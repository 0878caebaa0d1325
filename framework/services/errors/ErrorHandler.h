#pragma once
// Turns error and exception log entries into reports: through the telemetry queue once
// the player is identified, else each in a call of its own. An entry identical to one
// reported less than a minute ago (same type and text) is counted instead of sent; the
// next report of it after the minute says how often it came meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/services/errors/ErrorPorts.h"

namespace platform::di {
class Container;
}

namespace framework {

class ErrorHandler : public IErrorCapture, public IErrorIdentification, public ISendTrace {
 public:
  using Interfaces = std::tuple<IErrorCapture, IErrorIdentification, ISendTrace>;

  static constexpr const char* TRACE_TYPE = "trace";
  static constexpr double REPEAT_WINDOW_SECONDS = 60;

  ErrorHandler(std::shared_ptr<IAnonymousErrorReporter> anonymous,
               std::shared_ptr<IAuthenticatedErrorReporter> authenticated);
  static std::shared_ptr<ErrorHandler> Create(platform::di::Container& container);

  void HandleLog(std::string_view condition, std::string_view stackTrace, platform::LogType type) override;
  void SendTrace(const std::string& trace) override;
  void SetUserAsIdentified() override;
  void SetUserAsAnonymous() override;
  bool IsUserIdentified() const override { return isUserKnown; }

  // Real seconds; the engine's unscaled time unless a test sets another.
  void SetClock(std::function<double()> clock) { _clock = std::move(clock); }
  // Repeats counted and not sent, over the handler's life.
  int64_t RepeatsHeldBack() const { return _repeatsHeldBack; }

 private:
  struct Seen {
    double since = 0;
    int32_t repeats = 0;
  };

  void Send(const std::string& message, const std::string& stackTrace, const std::string& type);

  bool isUserKnown = false;
  std::shared_ptr<IAnonymousErrorReporter> _anonymous;
  std::shared_ptr<IAuthenticatedErrorReporter> _authenticated;
  std::function<double()> _clock;
  std::unordered_map<std::string, Seen> _seen;  // type + '\n' + text
  int64_t _repeatsHeldBack = 0;
};

}  // namespace framework
