/*
 * Serves the game's calls (POST) and pages or static files (GET) over httplib, on a thread that
 * Start launches and Stop joins. A POST is unsealed, checked against its signature, recorded,
 * mined for telemetry, offered to the fault queue and then answered through the command table; its
 * reply is sealed on the way out. A GET is recorded, meets its own faults and goes to a registered
 * page, or else to a file. Handlers run on server threads while tests call from theirs, so one
 * mutex guards the shared tables; it is not recursive, so it must be released before a handler
 * runs.
 */
#include "framework/server/testing/ReferenceServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/server/testing/FormFields.h"
#include "platform/core/Errors.h"
#include "platform/crypto/Crypto.h"

namespace framework::testing {
namespace {

constexpr const char* JSON_TYPE = "application/json";
constexpr const char* MAINTENANCE_PAGE =
    "<!DOCTYPE html>\n<html><head><title>Maintenance</title></head><body>Back soon.</body></html>";

// Sends the answer's headers and its first `bytes` bytes (always fewer than the whole),
// then drops the connection.
void CutShort(httplib::Response& res, size_t bytes) {
  // The provider runs after this function has returned, so the body moves into shared ownership
  // that the lambda keeps alive.
  auto body = std::make_shared<std::string>(std::move(res.body));
  res.body.clear();
  const std::string type = res.get_header_value("Content-Type");
  // set_content_provider adds the type itself; leaving the old header would send it twice.
  res.headers.erase("Content-Type");
  // The cap at size - 1 keeps the answer incomplete whatever the caller asks: a 10-byte body with
  // bytes = 50 sends 9. An empty body sends nothing, and the test for it keeps size() - 1 from
  // wrapping around.
  const size_t sent = body->empty() ? 0 : std::min(bytes, body->size() - 1);
  // The full size is announced as the length, so the client can tell that bytes are missing. The
  // first call writes the `sent` bytes; the next finds offset == sent and returns false, which
  // makes httplib drop the connection.
  res.set_content_provider(body->size(), type, [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
    if (offset >= sent) return false;
    sink.write(body->data() + offset, sent - offset);
    return true;
  });
}

}  // namespace

// Kept behind a pointer so that the header needs only a forward declaration of httplib's response,
// not the whole library.
struct ReferenceServer::Impl {
  httplib::Server http;
};

ReferenceServerSettings ReferenceServerSettings::Load() {
  std::ifstream file(SNAKE_REFERENCE_SERVER_SETTINGS);
  std::stringstream text;
  text << file.rdbuf();
  ReferenceServerSettings settings;
  const auto result = platform::serial::PopulateText(settings, text.str());
  // A file that did not open gives an empty text, so the stream is tested as well as the parse.
  // Either failure throws rather than letting a server run with an empty salt or key.
  if (!file || !result.ok())
    throw platform::MisuseError("the reference server's settings could not be read from " +
                                std::string(SNAKE_REFERENCE_SERVER_SETTINGS) + ": " + result.error());
  return settings;
}

ReferenceServer::ReferenceServer(ReferenceServerSettings settings)
    : _settings(std::move(settings)), _impl(std::make_unique<Impl>()) {
  // One request per connection: an idle kept-alive connection would hold Stop for seconds.
  _impl->http.set_keep_alive_max_count(1);
  // The queue's own send: the records ride in "analytics_events", taken for every request.
  AddCommand("GameDataEvents/SendEvents", [](const ServerRequest&, ReferenceServer&) { return ServerReply::Ok(); });
  AddCommand("echo", [](const ServerRequest& request, ReferenceServer&) {
    platform::serial::Json members = platform::serial::Json::object();
    const platform::serial::Json* voice = platform::serial::FindMember(request.parameters, "voice");
    // A missing or non-text "voice" is answered with an empty message, not refused.
    platform::serial::AppendMember(members, "message",
                                   voice && voice->is_string() ? *voice : platform::serial::Json(""));
    return ServerReply::Ok(std::move(members));
  });
  // A user's own log only: the session must have been opened for "id_user".
  AddCommand(
      "CombatLog/RefreshData",
      [](const ServerRequest& request, ReferenceServer& server) {
        // Answer has already checked that the session is open. A user other than the session's own
        // gets the same error code as an unknown session.
        const platform::serial::Json* user = platform::serial::FindMember(request.parameters, "id_user");
        if (!user || !user->is_string() || user->get<std::string>() != server.SessionUser(request.session))
          return ServerReply::Refused(ErrorCodes::ResultSessionNotFound);
        return ServerReply::Ok();
      },
      true);
  // The player's progress entries, per session; the reply's dynamic data carries all of them.
  AddCommand(
      "Progress/Set",
      [this](const ServerRequest& request, ReferenceServer&) {
        const platform::serial::Json* chapter = platform::serial::FindMember(request.parameters, "chapter");
        const platform::serial::Json* level = platform::serial::FindMember(request.parameters, "current_level");
        if (!chapter || !chapter->is_string() || !level || !level->is_number_integer())
          return ServerReply::Refused(ErrorCodes::BadParameters);
        platform::serial::Json progress = platform::serial::Json::object();
        {
          // Answer calls handlers without the mutex, so this one takes it for the shared map. The
          // level is stored before the loop, so the reply includes it: chapter "c1" at level 3
          // gives "progress": {"c1": {"id": "c1", "currentLevel": 3}}, beside the entries the
          // session stored earlier.
          std::lock_guard lock(_mutex);
          auto& entries = _progress[request.session];
          entries[chapter->get<std::string>()] = level->get<int32_t>();
          for (const auto& [id, value] : entries) {
            platform::serial::Json entry = platform::serial::Json::object();
            platform::serial::AppendMember(entry, "id", id);
            platform::serial::AppendMember(entry, "currentLevel", value);
            platform::serial::AppendMember(progress, id, std::move(entry));
          }
        }
        platform::serial::Json dynamicData = platform::serial::Json::object();
        platform::serial::AppendMember(dynamicData, "progress", std::move(progress));
        platform::serial::Json members = platform::serial::Json::object();
        platform::serial::AppendMember(members, "dynamicData", std::move(dynamicData));
        return ServerReply::Ok(std::move(members));
      },
      true);

  // Anything before "index.php/" is ignored, so a base address with a path of its own works too:
  // both /index.php/User/Login and /x/index.php/User/Login give the command "User/Login".
  _impl->http.Post(R"(/(?:.*/)?index\.php/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    ServerRequest request;
    request.command = req.matches[1];
    const auto fields = FormFields(req.body);
    if (auto it = fields.find("data"); it != fields.end()) request.data = it->second;
    if (auto it = fields.find("data2"); it != fields.end()) request.data2 = it->second;

    std::string json;
    const bool unsealed = Unseal(request.data, json);
    // The signature covers the plain JSON, so unsealing has to come first. Data that does not
    // decipher, or a missing "data2", counts as badly signed and ends in BadSign below.
    const bool signedWell = unsealed && platform::crypto::Md5Hex(json + _settings.salt) == request.data2;
    if (unsealed) {
      platform::serial::Json parsed;
      if (platform::serial::ParseText(json, parsed).ok()) request.parameters = std::move(parsed);
    }
    if (const platform::serial::Json* session = platform::serial::FindMember(request.parameters, "session"))
      if (session->is_string()) request.session = session->get<std::string>();
    {
      // Recorded before the fault and the refusals, so Requests and RequestCount include calls
      // that were never answered normally.
      std::lock_guard lock(_mutex);
      _requests.push_back(request);
    }
    // Taken before the fault, so records count as arrived even when the client then loses the
    // reply. Its resend raises TelemetryArrivals without adding a second record.
    if (signedWell) TakeTelemetry(request.parameters);

    Fault fault;
    // The fault comes before the signature's verdict, so a badly signed request uses one up as
    // well. Delay and CutOff let the request go on; the other kinds finish the response here.
    const bool faulted = TakeFault(request.command, fault);
    if (faulted && ApplyFault(fault, res)) return;

    ServerReply reply;
    if (!signedWell)
      reply = ServerReply::Refused(ErrorCodes::BadSign);
    else if (!request.parameters.is_object())
      reply = ServerReply::Refused(ErrorCodes::BadParameters);
    else
      reply = Answer(request);
    platform::serial::Json out = platform::serial::Json::object();
    platform::serial::AppendMember(out, "result", reply.result);
    platform::serial::AppendMember(out, "errorCode", reply.errorCode);
    // The handler's members cannot override or repeat the two leading fields; a "result" or
    // "errorCode" among them is skipped.
    if (reply.members.is_object())
      for (auto& [key, value] : platform::serial::Members(reply.members))
        if (key != "result" && key != "errorCode") platform::serial::AppendMember(out, key, value);
    res.set_content(Seal(platform::serial::ToText(out)), JSON_TYPE);
    // The cut is made on the sealed text, so with enciphered calls `bytes` counts Base64
    // characters, not characters of the JSON.
    if (faulted && fault.kind == Fault::Kind::CutOff) CutShort(res, fault.bytes);
  });

  _impl->http.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    PageRequest request;
    request.path = req.matches[1];
    // A query key given more than once keeps its last value.
    for (const auto& [key, value] : req.params) request.query[key] = value;
    PageHandler handler;
    {
      std::lock_guard lock(_mutex);
      _pageRequests.push_back(request);
      // The handler is copied out so that it can run after the lock is released; it may then call
      // server methods that take the mutex themselves.
      if (auto it = _pages.find(request.path); it != _pages.end()) handler = it->second;
    }
    Fault fault;
    const bool faulted = TakeFault(request.path, fault, false);
    if (faulted) {
      // A page is not sealed, so a refusal of the game's kind reads as a server error.
      if (fault.kind == Fault::Kind::Result) return void(res.status = 500);
      if (ApplyFault(fault, res)) return;
    }
    if (handler) {
      const PageReply reply = handler(request);
      res.status = reply.status;
      res.set_content(reply.body, reply.contentType);
    } else {
      // Files are tried only when no page has this path. The lookup uses req.path with its leading
      // "/", because the route prefixes are written with one.
      const std::string file = FileFor(req.path);
      std::ifstream in(file, std::ios::binary);
      if (file.empty() || !in) {
        res.status = 404;
        res.set_content("<html><body>404 Not Found</body></html>", "text/html");
        return;
      }
      std::stringstream text;
      text << in.rdbuf();
      res.set_content(text.str(), JSON_TYPE);
    }
    if (faulted && fault.kind == Fault::Kind::CutOff) CutShort(res, fault.bytes);
  });
}

ReferenceServer::~ReferenceServer() { Stop(); }

// True means `res` is complete and the caller must return at once. False means the normal answer
// is still to be built, after the wait for a Delay or before the cut for a CutOff.
bool ReferenceServer::ApplyFault(const Fault& fault, httplib::Response& res) {
  switch (fault.kind) {
    case Fault::Kind::Delay: Pause(fault.seconds); return false;
    case Fault::Kind::Status:
      res.status = fault.status;
      res.set_content(fault.body, "text/plain");
      return true;
    case Fault::Kind::HtmlPage: res.set_content(MAINTENANCE_PAGE, "text/html"); return true;
    case Fault::Kind::Garbage: res.set_content("garbage: \x01\x02 not a reply", "text/plain"); return true;
    case Fault::Kind::BrokenBrace: res.set_content("{", JSON_TYPE); return true;
    case Fault::Kind::DropConnection:
      // Announces 64 bytes and then fails on the first request for content, so the client gets
      // headers and no body.
      res.set_content_provider(64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
      return true;
    case Fault::Kind::Result:
      // Sealed like a normal reply, so the client deciphers it and sees a refusal by the game
      // rather than a transport error.
      res.set_content(Seal(R"({"result":2,"errorCode":)" + std::to_string(fault.errorCode) + "}"), JSON_TYPE);
      return true;
    case Fault::Kind::CutOff: return false;  // cut once the normal answer is built
  }
  return false;
}

void ReferenceServer::ServeFiles(const std::string& urlPrefix, const std::string& folder) {
  std::lock_guard lock(_mutex);
  // The folder is resolved once here, so that FileFor compares two paths with their links and ".."
  // already worked out.
  _fileRoutes.emplace_back(urlPrefix, std::filesystem::weakly_canonical(folder).string());
}

std::string ReferenceServer::FileFor(const std::string& path) const {
  std::lock_guard lock(_mutex);
  for (const auto& [prefix, folder] : _fileRoutes) {
    if (!path.starts_with(prefix)) continue;
    const std::filesystem::path root(folder);
    for (const std::string& candidate : {path.substr(prefix.size()), path.substr(prefix.size()) + ".json"}) {
      // Only files inside the folder: ".." and links that lead out are refused.
      std::error_code error;
      const std::filesystem::path file = std::filesystem::weakly_canonical(root / candidate, error);
      if (error) continue;
      // Compares whole path components, not characters: with the root /srv/feeds, the file
      // /srv/feeds-old/a differs at the second name and is refused, which a plain text prefix test
      // would let through. The file is inside only when the root runs out first.
      const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
      if (rootEnd == root.end() && std::filesystem::is_regular_file(file, error)) return file.string();
    }
  }
  return {};
}

bool ReferenceServer::Start() {
  if (Running()) return true;
  {
    std::lock_guard lock(_mutex);
    _stopping = false;
  }
  // Binding happens before the thread starts, so the port is known and BaseUrl is usable once
  // Start returns true.
  _port = _impl->http.bind_to_any_port("127.0.0.1");
  if (_port < 0) return false;
  _thread = std::thread([this] { _impl->http.listen_after_bind(); });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The listener comes up on the other thread; waiting here, for up to five seconds, keeps a test
  // from calling before it runs.
  while (!_impl->http.is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _impl->http.is_running();
}

void ReferenceServer::Stop() {
  {
    std::lock_guard lock(_mutex);
    // Set and announced before the join: a handler sleeping in Pause would otherwise hold the
    // thread for the rest of its delay. Setting it under the mutex means a waiter cannot miss the
    // change.
    _stopping = true;
  }
  _wake.notify_all();
  _impl->http.stop();
  if (_thread.joinable()) _thread.join();
}

bool ReferenceServer::Running() const { return _impl->http.is_running(); }

std::string ReferenceServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

std::string ReferenceServer::RefusingBaseUrl() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one, and getsockname then reads which.
  socklen_t length = sizeof(address);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    throw platform::MisuseError("no free loopback port");
  }
  close(fd);  // bound, never listened on: nothing answers there
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

void ReferenceServer::AddCommand(const std::string& command, CommandHandler handler, bool needsSession) {
  std::lock_guard lock(_mutex);
  _commands[command] = Command{std::move(handler), needsSession};
}

void ReferenceServer::AddPage(const std::string& path, PageHandler handler) {
  std::lock_guard lock(_mutex);
  _pages[path] = std::move(handler);
}

bool ReferenceServer::HasCommand(const std::string& command) const {
  std::lock_guard lock(_mutex);
  return _commands.count(command) > 0;
}

std::string ReferenceServer::OpenSession() {
  std::lock_guard lock(_mutex);
  // The counter keeps ids distinct within one server; the random part, 16 hex digits from 8 bytes,
  // sets them apart from another server's. The first id looks like "s1-" and those digits.
  std::string session =
      "s" + std::to_string(_nextSession++) + "-" + platform::crypto::ToHex(platform::crypto::RandomBytes(8));
  _sessions.insert(session);
  return session;
}

std::string ReferenceServer::OpenSession(const std::string& userId) {
  // This call locks the mutex itself, so it must finish before the lock below is taken.
  std::string session = OpenSession();
  std::lock_guard lock(_mutex);
  _sessionUsers[session] = userId;
  return session;
}

std::string ReferenceServer::SessionUser(const std::string& session) const {
  std::lock_guard lock(_mutex);
  auto found = _sessionUsers.find(session);
  return found == _sessionUsers.end() ? std::string() : found->second;
}

void ReferenceServer::CloseSession(const std::string& session) {
  std::lock_guard lock(_mutex);
  // The session's progress entries stay, so ProgressLevel still answers for it after closing.
  _sessions.erase(session);
  _sessionUsers.erase(session);
}

int32_t ReferenceServer::ProgressLevel(const std::string& session, const std::string& id) const {
  std::lock_guard lock(_mutex);
  auto entries = _progress.find(session);
  if (entries == _progress.end()) return -1;
  auto entry = entries->second.find(id);
  return entry == entries->second.end() ? -1 : entry->second;
}

bool ReferenceServer::IsSession(const std::string& session) const {
  std::lock_guard lock(_mutex);
  return _sessions.count(session) > 0;
}

void ReferenceServer::AddFault(const std::string& command, Fault fault, int count) {
  std::lock_guard lock(_mutex);
  for (int i = 0; i < count; ++i) _faults.emplace_back(command, fault);
}

void ReferenceServer::ClearFaults() {
  std::lock_guard lock(_mutex);
  _faults.clear();
}

bool ReferenceServer::TakeFault(const std::string& command, Fault& fault, bool anyCommand) {
  std::lock_guard lock(_mutex);
  for (auto it = _faults.begin(); it != _faults.end(); ++it) {
    // The first fault in the queue that fits is taken. With one for "" queued ahead of one for
    // "echo", an echo call takes the "" fault first, while a page passes over it and matches only
    // its own path.
    if (it->first.empty() ? !anyCommand : it->first != command) continue;
    fault = it->second;
    _faults.erase(it);
    return true;
  }
  return false;
}

void ReferenceServer::Pause(double seconds) {
  std::unique_lock lock(_mutex);
  // The wait releases the mutex, so other requests are served during the delay, and Stop ends it
  // early.
  _wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopping; });
}

void ReferenceServer::SetEncryptedCalls(bool encrypted) {
  std::lock_guard lock(_mutex);
  _settings.encryptedCalls = encrypted;
}

std::vector<ServerRequest> ReferenceServer::Requests() const {
  std::lock_guard lock(_mutex);
  // Returns a copy made under the lock, so a test can walk it while further requests arrive.
  return _requests;
}

size_t ReferenceServer::RequestCount(const std::string& command) const {
  std::lock_guard lock(_mutex);
  size_t count = 0;
  for (const ServerRequest& request : _requests) count += request.command == command;
  return count;
}

std::vector<PageRequest> ReferenceServer::PageRequests() const {
  std::lock_guard lock(_mutex);
  return _pageRequests;
}

size_t ReferenceServer::PageRequestCount(const std::string& path) const {
  std::lock_guard lock(_mutex);
  size_t count = 0;
  for (const PageRequest& request : _pageRequests) count += request.path == path;
  return count;
}

void ReferenceServer::TakeTelemetry(const platform::serial::Json& parameters) {
  const platform::serial::Json* events = platform::serial::FindMember(parameters, "analytics_events");
  if (!events || !events->is_string()) return;
  platform::serial::Json list;
  // The events travel as a text that itself holds a JSON array, so they are parsed a second time.
  // Anything else is ignored and does not affect the reply.
  if (!platform::serial::ParseText(events->get<std::string>(), list).ok() || !list.is_array()) return;
  std::lock_guard lock(_mutex);
  for (const platform::serial::Json& record : list) {
    const platform::serial::Json* id = platform::serial::FindMember(record, "event_id");
    const std::string key = id && id->is_string() ? id->get<std::string>() : std::string();
    // A record without an id cannot be told from a resend: each arrival counts.
    if (key.empty() || _telemetryArrivals[key]++ == 0) _telemetry.push_back(record);
  }
}

std::vector<platform::serial::Json> ReferenceServer::TelemetryRecords() const {
  std::lock_guard lock(_mutex);
  return _telemetry;
}

int ReferenceServer::TelemetryArrivals(const std::string& eventId) const {
  std::lock_guard lock(_mutex);
  const auto it = _telemetryArrivals.find(eventId);
  return it == _telemetryArrivals.end() ? 0 : it->second;
}

void ReferenceServer::ClearRequests() {
  std::lock_guard lock(_mutex);
  // Only the request records are emptied; telemetry, its arrival counts, progress and queued
  // faults remain.
  _requests.clear();
  _pageRequests.clear();
}

ServerReply ReferenceServer::Answer(const ServerRequest& request) {
  Command command;
  {
    std::lock_guard lock(_mutex);
    auto it = _commands.find(request.command);
    if (it == _commands.end()) return ServerReply::Refused(ErrorCodes::NotImplemented);
    // Copied so that the handler runs after the lock is released: it may open sessions or replace
    // its own entry in the table.
    command = it->second;
    if (command.needsSession && !_sessions.count(request.session))
      return ServerReply::Refused(ErrorCodes::ResultSessionNotFound);
  }
  return command.handler(request, *this);
}

std::string ReferenceServer::Seal(const std::string& json) const {
  bool encrypted;
  {
    std::lock_guard lock(_mutex);
    // Only this flag can change after construction, so it alone is read under the lock; the key
    // and IV are read without it.
    encrypted = _settings.encryptedCalls;
  }
  if (!encrypted) return json;
  return platform::crypto::Base64Encode(platform::crypto::AesCbcEncrypt(
      platform::crypto::Base64Decode(_settings.cryptoKey), platform::crypto::Base64Decode(_settings.cryptoIV), json));
}

bool ReferenceServer::Unseal(const std::string& data, std::string& json) const {
  bool encrypted;
  {
    std::lock_guard lock(_mutex);
    encrypted = _settings.encryptedCalls;
  }
  if (!encrypted) {
    json = data;
    return true;
  }
  try {
    json = platform::crypto::AesCbcDecrypt(platform::crypto::Base64Decode(_settings.cryptoKey),
                                           platform::crypto::Base64Decode(_settings.cryptoIV),
                                           platform::crypto::Base64Decode(data));
    return true;
  } catch (const platform::crypto::CryptoError&) {
    return false;
  }
}

}  // namespace framework::testing
