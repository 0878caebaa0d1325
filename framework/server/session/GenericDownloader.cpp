/*
 * Runs each text download as a coroutine that sends GET requests one after another until one
 * succeeds or the tries run out. Each request in flight is also listed in _running, which
 * StopEngine uses to cancel it. Outcomes pass through CallBack, so a std::exception from a
 * callback ends in the log and not in the routine or the caller.
 */
#include "framework/server/session/GenericDownloader.h"

#include <algorithm>
#include <exception>

#include "framework/server/CoreServerSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/net/Http.h"

namespace framework {
namespace {

template <class F, class... A>
void CallBack(const F& callback, const char* which, A&&... args) {
  if (!callback) return;
  try {
    callback(std::forward<A>(args)...);
  } catch (const std::exception& error) {
    platform::Log::Error(std::string("#Server# The download's ") + which + " callback failed: " + error.what());
  }
}

}  // namespace

void GenericDownloader::Inject(platform::di::Container& container) {
  _settings = container.TryResolve<CoreServerSettings>();
  _http = container.TryResolve<platform::net::IHttpClient>();
}

platform::net::IHttpClient& GenericDownloader::Client() {
  return _http ? *_http : platform::net::HttpClient::Of(Owner().GetEngine());
}

void GenericDownloader::StopEngine() {
  // Routines stop before the operations are cancelled, so no cancelled request resumes a download
  // and reaches its callbacks. The swap empties _running before the first Cancel runs.
  StopAllRoutines();
  std::vector<std::shared_ptr<platform::net::HttpOperation>> running;
  running.swap(_running);
  for (const auto& operation : running) operation->Cancel();
}

void GenericDownloader::DownloadText(const std::string& url, int32_t retries, float, OnOk onOk, OnFail onFail) {
  if (retries <= 0) {
    CallBack(onFail, "failure", 0);
    return;
  }
  StartRoutine(Download(url, retries, std::move(onOk), std::move(onFail)));
}

platform::Routine GenericDownloader::Download(std::string url, int32_t retries, OnOk onOk, OnFail onFail) {
  for (;;) {
    platform::net::HttpRequest request;
    request.method = platform::net::HttpMethod::Get;
    request.url = url;
    if (_settings) request.timeLimitSeconds = _settings->RequestTimeLimit();
    std::shared_ptr<platform::net::HttpOperation> operation = Client().Send(std::move(request));
    _running.push_back(operation);
    if (!operation->IsDone()) co_await platform::WaitOperation(operation);
    std::erase(_running, operation);

    // The local shared pointer keeps the response alive, although _running has just dropped its
    // own.
    const platform::net::HttpResponse& response = operation->Response();
    const int status = response.networkFailure ? 0 : response.status;
    if (!response.networkFailure && status >= 200 && status < 300) {
      CallBack(onOk, "text", response.body);
      co_return;
    }
    // Logged before the count drops: three failed tries log 3, 2 and 1, and then onFail runs.
    platform::Log::Error(ERROR_LINE + url + " Pending retries: " + std::to_string(retries));
    if (--retries <= 0) {
      CallBack(onFail, "failure", static_cast<int32_t>(status));
      co_return;
    }
  }
}

}  // namespace framework
