/*
 * Carries each call from the queue to its callbacks. A new call gets its tries and is dispatched,
 * either to the scheduler, which one loop empties, or straight into a routine of its own; both end
 * in the same sending coroutine. That coroutine builds and posts the request, then waits, and
 * either dispatches the call again, fails it or hands the reply on to be read. The list of running
 * requests is shared with stopping and destruction, which may end a call during a wait, so the
 * coroutine checks for that whenever it resumes. Injection has to come before the first send, or
 * calls fail on the client.
 */
#include "framework/server/engine/WebCallJsonEngine.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ISecuritySigner.h"
#include "framework/server/JsonSystem.h"
#include "framework/server/SecretBlanking.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallEvents.h"
#include "framework/server/engine/QuietCall.h"
#include "framework/server/engine/WebCallScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/LogListeners.h"
#include "platform/crypto/Crypto.h"
#include "platform/di/Container.h"
#include "platform/net/Http.h"
#include "platform/net/NetworkClock.h"

namespace framework {
namespace {

// Counts the first send too, so a call is repeated at most twice.
constexpr int32_t TRIES = 3;
constexpr float LOOP_PAUSE_SECONDS = 0.1f;
constexpr double RETRY_WAIT_SECONDS = 0.25;

// An exception pointer gives up its message only when rethrown. A null pointer, or something
// thrown that is not a std::exception, yields the fixed text.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but whitespace has to leave here, as substr would throw on a start of npos.
  // Otherwise "  {a} " gives first 2 and last 4, so 3 characters are kept: "{a}".
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// For log lines only, since it also shortens the slashes after the scheme; the request uses the
// unchanged address. The search resumes where a slash was removed, so "a///b" becomes "a/b".
std::string WithoutDoubleSlashes(std::string text) {
  for (size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at)) text.erase(at, 1);
  return text;
}

}  // namespace

// The list is explicit: a new code counts as an error until it is added here.
bool WebCallJsonEngine::IsSuccessCode(int32_t errorCode) {
  switch (errorCode) {
    case ErrorCodes::None:
    case ErrorCodes::BuildingsNone:
    case ErrorCodes::ItemsNone:
    case ErrorCodes::SkillsNone:
    case ErrorCodes::InventoryNone:
    case ErrorCodes::CharacterNone:
    case ErrorCodes::CombatLogNone:
    case ErrorCodes::ClanNone:
    case ErrorCodes::GrubbinsRoomNone:
    case ErrorCodes::GrubbinsImprovementNone:
    case ErrorCodes::GrubbinsBattleNone:
    case ErrorCodes::GrubbinsSquadNone:
    case ErrorCodes::GrubbinsPVENone:
    case ErrorCodes::DrumletCardsNone: return true;
    default: return false;
  }
}

bool WebCallJsonEngine::IsServerError(const CallBase& call) {
  return call.result != CallBase::RESULT_OK && !IsSuccessCode(call.errorCode);
}

// Missing bindings are tolerated here and dealt with later: the scheduler gets a default, the bus
// is skipped, the HTTP client falls back to the engine's own, and a missing signer, settings or
// JSON system fails each call on the client.
void WebCallJsonEngine::Inject(platform::di::Container& container) {
  _scheduler = container.TryResolve<IWebCallScheduler>();
  signer = container.TryResolve<ISecuritySigner>();
  settings = container.TryResolve<CoreServerSettings>();
  json = container.TryResolve<IJsonSystem>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _http = container.TryResolve<platform::net::IHttpClient>();
}

void WebCallJsonEngine::AddNewCall(std::shared_ptr<CallBase> newCall) {
  if (!newCall) return;
  // Set here and not in Dispatch, because retries also pass through Dispatch and would otherwise
  // get a fresh budget each time.
  newCall->leftTries = TRIES;
  Dispatch(std::move(newCall));
}

void WebCallJsonEngine::Dispatch(std::shared_ptr<CallBase> call) {
  if (call->priority() == CallBase::ePriority::PRIORITY_NOW) {
    StartRoutine(SendCall(std::move(call)));
    return;
  }
  // The loop looks at the scheduler on every turn, so one created this late is still picked up.
  if (!_scheduler) _scheduler = std::make_shared<WebCallDefaultScheduler>();
  _scheduler->AddRequest(std::move(call));
}

void WebCallJsonEngine::InitEngine() {
  // Keeps a single loop when the engine is initialised again. The flag is reset because a loop
  // stopped in the middle of a call does not reach the line that clears it.
  if (_sendCallsRoutine) StopRoutine(_sendCallsRoutine);
  _processingCall = false;
  _sendCallsRoutine = StartRoutine(SendCallsLoop());
}

// Empties the queue and the running list before the first Drop, so whatever a dropped call sets
// off finds neither half processed.
void WebCallJsonEngine::DropEverything() {
  std::vector<std::shared_ptr<CallBase>> dropped;
  if (_scheduler) {
    while (auto call = _scheduler->GetNextCallToProcess()) dropped.push_back(std::move(call));
    _scheduler->Clear();
  }
  std::vector<Request> running;
  running.swap(_running);
  for (Request& request : running) {
    // An entry has no operation until SendCall has attached one.
    if (request.operation) request.operation->Cancel();
    dropped.push_back(std::move(request.call));
  }
  for (const auto& call : dropped) call->Drop();
}

void WebCallJsonEngine::Stop() {
  // Routines stop first, so none resumes while its call is being dropped. The loop is then started
  // again, which leaves the engine ready for new calls.
  StopAllRoutines();
  _sendCallsRoutine = {};
  DropEverything();
  InitEngine();
}

// Covers queued calls, including one waiting for its retry, because the loop is still inside
// SendCall then. PRIORITY_NOW calls do not count; RunningRequests includes them.
bool WebCallJsonEngine::IsLazy() const { return !_processingCall && (!_scheduler || _scheduler->IsEmpty()); }

platform::Routine WebCallJsonEngine::SendCallsLoop() {
  co_await platform::WaitNextFrame{};
  for (;;) {
    if (std::shared_ptr<CallBase> call = _scheduler ? _scheduler->GetNextCallToProcess() : nullptr) {
      _processingCall = true;
      // Waiting here is what keeps queued calls one at a time, so a retry pause also holds back
      // those behind it.
      co_await SendCall(std::move(call));
      _processingCall = false;
    }
    co_await platform::WaitSeconds(LOOP_PAUSE_SECONDS);
    co_await platform::WaitNextFrame{};
  }
}

void WebCallJsonEngine::Forget(uint64_t id) {
  // Matches by the id of the attempt. Finding nothing is fine, which happens when the list was
  // emptied by a drop.
  std::erase_if(_running, [id](const Request& request) { return request.id == id; });
}

platform::Routine WebCallJsonEngine::SendCall(std::shared_ptr<CallBase> call) {
  const uint64_t id = _nextRequest++;
  _running.push_back({id, call, nullptr});

  std::string body;
  std::string url;
  std::string plain;
  // Whatever is thrown while the request is built ends the call as a client failure, without a
  // retry.
  try {
    if (!settings || !signer || !json) throw platform::MisuseError("the call engine was not injected");
    plain = json->SerializeObject(call->callParameters);
    // Signed before enciphering, so the signature belongs to the plain JSON in both modes.
    const std::string signature = signer->Sign(plain);
    const std::string data = settings->encryptedCalls()
                                 ? platform::crypto::Base64Encode(platform::crypto::AesCbcEncrypt(
                                       settings->PayloadKey(), settings->PayloadIV(), plain))
                                 : plain;
    // Form encoding is needed because Base64 text may contain "+", "/" and "=", which have
    // meanings of their own in a form.
    body = platform::net::EncodeForm({{"data", data}, {"data2", signature}});
    url = settings->serverURL();
  } catch (...) {
    Forget(id);
    FailAsClient(call, std::current_exception(), "");
    co_return;
  }
  std::string path = call->command;
  // "/echo" and "echo" post to the same path.
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  platform::Log::Info("#Server# " + WithoutDoubleSlashes(url + path) + " " + BlankedText(plain));

  std::shared_ptr<platform::net::HttpOperation> operation;
  if (url.empty()) {
    operation = std::make_shared<platform::net::HttpOperation>();
    // An operation completed as a network failure sends a missing address down the same path as a
    // lost connection, retries included.
    operation->Complete({true, 0, {}, "no server address is configured"});
  } else {
    platform::net::HttpRequest request;
    request.method = platform::net::HttpMethod::Post;
    request.url = url + path;
    request.body = std::move(body);
    request.timeLimitSeconds = settings->RequestTimeLimit();
    platform::net::IHttpClient& client = _http ? *_http : platform::net::HttpClient::Of(Owner().GetEngine());
    operation = client.Send(std::move(request));
  }
  // Looked up by id, because the vector may have moved its entries since this one was added.
  for (Request& running : _running)
    if (running.id == id) running.operation = operation;
  if (_messageBus) _messageBus->Notify(CallStartedEvent(call));
  if (!operation->IsDone()) co_await platform::WaitOperation(operation);
  if (call->HasEnded()) {  // dropped meanwhile
    Forget(id);
    co_return;
  }
  const platform::net::HttpResponse& response = operation->Response();
  if (response.networkFailure) {
    std::optional<platform::LogListeners::Mute> quiet;
    if (dynamic_cast<const IQuietCall*>(call.get())) quiet.emplace();
    platform::Log::Warning("#Server# " + call->command + " got no reply: " + response.error);
    // A call that may have changed the server's state is never sent twice: a slow reply
    // past the time limit or a cut-off one may follow work the server did.
    const bool resend = !response.requestSent || call->Resendable();
    // The count drops on every failure: 3 becomes 2, then 1, and the third failure makes it 0 and
    // ends the call.
    if (--call->leftTries >= 1 && resend) {
      // The mute must end before the wait, or it would cover whatever else logs in the meantime.
      quiet.reset();
      // Still listed as running while it waits, so a stop drops it with the others.
      co_await platform::net::WaitNetworkSeconds(RETRY_WAIT_SECONDS);
      Forget(id);
      // A call dropped during the wait stays dropped. Otherwise it is dispatched by its priority,
      // so a queued call goes back through the scheduler.
      if (!call->HasEnded()) Dispatch(call);
      co_return;
    }
    Forget(id);
    if (!resend) platform::Log::Warning("#Server# " + call->command + " is not sent again: it may have reached the server");
    call->result = CallBase::RESULT_FATAL_ERROR;
    call->errorCode = ErrorCodes::ConnectionError;
    ProcessGuarded(call, response.body);
    if (_messageBus) _messageBus->Notify(CallServerErrorEvent(call, ErrorCodes::ConnectionError, response.body));
    co_return;
  }
  Forget(id);
  std::optional<platform::LogListeners::Mute> quiet;
  if (dynamic_cast<const IQuietCall*>(call.get())) quiet.emplace();
  HandleReply(call, response.status, response.body);
}

std::string WebCallJsonEngine::DecipherReply(const std::string& body) const {
  std::string sealed;
  // Text that is not Base64 (plain JSON, a proxy's page) is read as it is.
  if (body.empty() || !platform::crypto::TryBase64Decode(body, sealed)) return body;
  return platform::crypto::AesCbcDecrypt(settings->PayloadKey(), settings->PayloadIV(), sealed);
}

// The HTTP status is merely logged; the body decides. A 500 with an empty body therefore fails as
// unreadable JSON and ends as a connection error.
void WebCallJsonEngine::HandleReply(const std::shared_ptr<CallBase>& call, int status, const std::string& body) {
  std::string reply = body;
  try {
    if (settings->encryptedCalls()) {
      try {
        reply = DecipherReply(body);
      } catch (...) {
        // Logs the size alone, as the content could not be read and so could not be blanked.
        platform::Log::Info("#Server# " + call->command + " reply " + std::to_string(status) + " (" +
                            std::to_string(body.size()) + " bytes that do not decipher)");
        throw;
      }
    }
    // Logged in clear and blanked: an enciphered copy would carry the session to anyone
    // holding the payload key.
    platform::Log::Info("#Server# " + call->command + " reply " + std::to_string(status) + " " + BlankedText(reply));
    const platform::serial::Json parsed = IJsonSystem::Parse(reply);
    auto context = json->NewReadContext();
    call->ReadReply(parsed, *context);
    // Errors gathered while reading are thrown before ProcessResult, so no callback sees a
    // half-read call, and they take the same route as a parse failure.
    if (context->ErrorCount() > 0) throw JsonError(platform::serial::Result(context->Errors()).error());
    call->ProcessResult();
    if (!_messageBus) return;
    if (IsServerError(*call))
      _messageBus->Notify(CallServerErrorEvent(call, call->errorCode, reply));
    else
      _messageBus->Notify(CallSuccessEvent(call, reply));
  } catch (const JsonError&) {
    const std::exception_ptr error = std::current_exception();
    if (call->HasEnded()) {
      // A callback failed after its path ran: reported, but the other path never starts.
      if (_messageBus) _messageBus->Notify(CallClientErrorEvent(error, ErrorText(error), call, reply));
      return;
    }
    const std::string trimmed = Trimmed(reply);
    // A reply starting like a JSON object is taken for a server reply the client failed to read,
    // and the call's error code is left as it is. The other two cases set a code.
    if (!trimmed.empty() && trimmed.front() == '{') {
      if (_messageBus) _messageBus->Notify(CallClientErrorEvent(error, ErrorText(error), call, reply));
    } else if (trimmed.find("<html") != std::string::npos || trimmed.find("<HTML") != std::string::npos) {
      call->errorCode = ErrorCodes::ProxyError;
      if (_messageBus) _messageBus->Notify(CallProxyErrorEvent(call));
    } else {
      call->errorCode = ErrorCodes::ConnectionError;
      if (_messageBus) _messageBus->Notify(CallServerErrorEvent(call, ErrorCodes::ConnectionError, reply));
    }
    call->result = CallBase::RESULT_FATAL_ERROR;
    ProcessGuarded(call, reply);
  } catch (...) {
    FailAsClient(call, std::current_exception(), reply);
  }
}

// The event goes out in any case, but the fail path runs only for a call that has not ended, so an
// exception from a callback does not start a second one.
void WebCallJsonEngine::FailAsClient(const std::shared_ptr<CallBase>& call, std::exception_ptr error,
                                     const std::string& reply) {
  platform::Log::Warning("#Server# " + call->command + " failed on the client: " + ErrorText(error));
  if (_messageBus) _messageBus->Notify(CallClientErrorEvent(error, ErrorText(error), call, reply));
  if (call->HasEnded()) return;
  call->result = CallBase::RESULT_FATAL_ERROR;
  ProcessGuarded(call, reply);
}

// An exception from the fail path is logged and reported as a client error and goes no further;
// the path is not run again.
void WebCallJsonEngine::ProcessGuarded(const std::shared_ptr<CallBase>& call, const std::string& reply) {
  try {
    call->ProcessResult();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    platform::Log::Warning("#Server# The fail path of " + call->command + " failed: " + ErrorText(error));
    if (_messageBus) _messageBus->Notify(CallClientErrorEvent(error, ErrorText(error), call, reply));
  }
}

}  // namespace framework
