/*
 * Filters log entries and traces, holds back repeats and hands the rest to one of two reporters.
 * HandleLog and SendTrace both end in Send, which looks the entry up among those seen, reads the
 * clock and picks the reporter by the identification flag of that moment.
 */
#include "framework/services/errors/ErrorHandler.h"

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"

namespace framework {

ErrorHandler::ErrorHandler(std::shared_ptr<IAnonymousErrorReporter> anonymous,
                           std::shared_ptr<IAuthenticatedErrorReporter> authenticated)
    : _anonymous(std::move(anonymous)), _authenticated(std::move(authenticated)),
      _clock([] { return platform::Time::UnscaledTime(); }) {}

std::shared_ptr<ErrorHandler> ErrorHandler::Create(platform::di::Container& container) {
  return std::make_shared<ErrorHandler>(container.TryResolve<IAnonymousErrorReporter>(),
                                        container.TryResolve<IAuthenticatedErrorReporter>());
}

void ErrorHandler::HandleLog(std::string_view condition, std::string_view stackTrace, platform::LogType type) {
  if (type != platform::LogType::Error && type != platform::LogType::Exception) return;
  Send(std::string(condition), std::string(stackTrace), platform::ToString(type));
}

void ErrorHandler::SendTrace(const std::string& trace) { Send(trace, "", TRACE_TYPE); }

void ErrorHandler::SetUserAsIdentified() {
  isUserKnown = true;
  platform::Log::Info("ErrorModule: User is now identified.");
}

void ErrorHandler::SetUserAsAnonymous() {
  isUserKnown = false;
  platform::Log::Info("ErrorModule: User is now anonymous.");
}

void ErrorHandler::Send(const std::string& message, const std::string& stackTrace, const std::string& type) {
  const double now = _clock();
  // The sweep waits until more than 256 entries are held, so most sends skip the walk. Entries
  // still inside their window stay, so the map can grow past that number.
  if (_seen.size() > 256) std::erase_if(_seen, [&](const auto& e) { return now - e.second.since >= REPEAT_WINDOW_SECONDS; });
  // The stack trace is not part of the key: the same text logged from two places counts as one
  // entry.
  std::string key = type + '\n' + message;
  auto [it, fresh] = _seen.try_emplace(std::move(key), Seen{now, 0});
  std::string text = message;
  if (!fresh) {
    Seen& seen = it->second;
    // Repeats do not extend the window. After a report at 100, a repeat at 150 is held back, and
    // one at 160 goes out because 60 < 60 is false.
    if (now - seen.since < REPEAT_WINDOW_SECONDS) {
      ++seen.repeats;
      ++_repeatsHeldBack;
      return;
    }
    // The count goes into the text only. The key keeps the plain message, so later repeats still
    // match.
    if (seen.repeats > 0) text += " (repeated " + std::to_string(seen.repeats) + " times in the minute before)";
    seen = {now, 0};
  }
  // What a reporter logs is no new error of the game's.
  platform::LogListeners::Mute mute;
  if (isUserKnown) {
    if (_authenticated) _authenticated->ReportError(text, stackTrace, type);
  } else if (_anonymous) {
    _anonymous->ReportError(text, stackTrace, type);
  }
}

}  // namespace framework
