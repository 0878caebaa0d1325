#pragma once
// The one loopback reference server of the tests: the game server's protocol on
// 127.0.0.1 over cpp-httplib, on a port of its own and a thread of its own.
//
//   POST <base>index.php/<command>, form "data" (the parameters as JSON, AES-CBC Base64
//   when the calls are enciphered) and "data2" (MD5 of the plain JSON and the salt);
//   reply {"result", "errorCode", ...} in the same cipher.
//
// A signature that does not match answers result 2 with BadSign; a command marked as
// needing a session answers ResultSessionNotFound unless "session" is one the server
// opened. Commands come from a registry that tests extend (AddCommand); "echo",
// "GameDataEvents/SendEvents" and "Progress/Set" (the player's progress entries, per
// session) are built in. The telemetry records of every well-signed request are kept,
// each client id once. Faults are
// queued by command and count. Every request is recorded.
//
// The server's salt, key and IV are its own test settings (ReferenceServerSettings.json),
// not read from the client's asset, so a client that deciphers its salt wrongly is
// refused with BadSign.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/server/ErrorCodes.h"
#include "platform/serial/Serial.h"

namespace httplib {
struct Response;
}

namespace framework::testing {

struct ReferenceServerSettings {
  std::string salt;
  std::string cryptoKey;  // Base64 of the 32-character key text
  std::string cryptoIV;   // Base64 of the 16-character IV text
  bool encryptedCalls = false;
  std::string receiptKey;  // what the test store signs its receipts with

  static void Describe(platform::serial::Fields<ReferenceServerSettings>& f) {
    f("salt", &ReferenceServerSettings::salt);
    f("cryptoKey", &ReferenceServerSettings::cryptoKey);
    f("cryptoIV", &ReferenceServerSettings::cryptoIV);
    f("encryptedCalls", &ReferenceServerSettings::encryptedCalls);
    f("receiptKey", &ReferenceServerSettings::receiptKey);
  }
  // The test settings beside the server's sources.
  static ReferenceServerSettings Load();
};

struct ServerRequest {
  std::string command;
  std::string data;                   // as received
  std::string data2;                  // as received
  platform::serial::Json parameters;  // the deciphered JSON; null when it did not read
  std::string session;                // parameters' "session" when it is a text
};

struct ServerReply {
  int32_t result = 1;
  int32_t errorCode = ErrorCodes::None;
  platform::serial::Json members = platform::serial::Json::object();  // after result and errorCode

  static ServerReply Ok(platform::serial::Json members = platform::serial::Json::object()) {
    return {1, ErrorCodes::None, std::move(members)};
  }
  static ServerReply Refused(int32_t errorCode) { return {2, errorCode, platform::serial::Json::object()}; }
};

class ReferenceServer;
// Runs on a server thread; may call the server (to open a session, say).
using CommandHandler = std::function<ServerReply(const ServerRequest&, ReferenceServer&)>;

// A plain GET of a page (a bundle, the geo-IP lookup), by its path under the base address.
struct PageRequest {
  std::string path;                          // "bundles/gamedata", "index.php/geoip/country"
  std::map<std::string, std::string> query;  // decoded
};

struct PageReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

using PageHandler = std::function<PageReply(const PageRequest&)>;

struct Fault {
  enum class Kind {
    Delay,           // answers normally after `seconds` (past the client's time limit)
    Status,          // HTTP `status` with `body` (empty for none)
    HtmlPage,        // a proxy's maintenance page with status 200
    Garbage,         // a body that is neither JSON nor HTML
    BrokenBrace,     // "{"
    DropConnection,  // headers, then the connection closes before the body
    Result,          // result 2 with `errorCode`
    CutOff,          // the normal answer's headers and first `bytes` bytes, then the connection closes
  };
  Kind kind = Kind::Garbage;
  double seconds = 0;
  int status = 500;
  std::string body;
  int32_t errorCode = 0;
  size_t bytes = 0;

  static Fault Delay(double seconds) { return {Kind::Delay, seconds}; }
  static Fault Status(int status, std::string body = {}) { return {Kind::Status, 0, status, std::move(body)}; }
  static Fault Html() { return {Kind::HtmlPage}; }
  static Fault Junk() { return {Kind::Garbage}; }
  static Fault Brace() { return {Kind::BrokenBrace}; }
  static Fault Drop() { return {Kind::DropConnection}; }
  static Fault Refuse(int32_t errorCode) { return {Kind::Result, 0, 200, {}, errorCode}; }
  static Fault CutOff(size_t bytes) { return {Kind::CutOff, 0, 200, {}, 0, bytes}; }
};

class ReferenceServer {
 public:
  explicit ReferenceServer(ReferenceServerSettings settings = ReferenceServerSettings::Load());
  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  // Listens on 127.0.0.1 at a free port; false when it could not.
  bool Start();
  void Stop();
  bool Running() const;
  int Port() const { return _port; }
  // "http://127.0.0.1:<port>/": the client's base address (the entry point follows it).
  std::string BaseUrl() const;
  // A loopback address where nothing listens: connections are refused.
  static std::string RefusingBaseUrl();

  // Static files: a GET of a path under `urlPrefix` ("/feeds/") answers the file of the
  // same path under `folder`, or that path + ".json"; 404 outside the folder or when there
  // is none. The path without its leading "/" is its command for faults and the record.
  void ServeFiles(const std::string& urlPrefix, const std::string& folder);

  // The command table; a later registration of a command replaces the earlier one.
  void AddCommand(const std::string& command, CommandHandler handler, bool needsSession = false);
  bool HasCommand(const std::string& command) const;
  // GET <base><path>; any other path answers 404. A later page of a path replaces the earlier.
  void AddPage(const std::string& path, PageHandler handler);

  std::string OpenSession();
  // A session of that user: commands that serve one user's data check it (SessionUser).
  std::string OpenSession(const std::string& userId);
  // The user a session was opened for; empty for none.
  std::string SessionUser(const std::string& session) const;
  void CloseSession(const std::string& session);
  bool IsSession(const std::string& session) const;
  // The level "Progress/Set" stored for the session's entry; -1 when there is none.
  int32_t ProgressLevel(const std::string& session, const std::string& id) const;

  // The next `count` requests of `command` ("" for any command), or GETs of a page's path,
  // meet the fault, after the faults queued before it. On a page a Result fault answers 500.
  void AddFault(const std::string& command, Fault fault, int count = 1);
  void ClearFaults();

  void SetEncryptedCalls(bool encrypted);
  const ReferenceServerSettings& Settings() const { return _settings; }

  std::vector<ServerRequest> Requests() const;
  size_t RequestCount(const std::string& command) const;
  // The GETs of pages, in order.
  std::vector<PageRequest> PageRequests() const;
  size_t PageRequestCount(const std::string& path) const;
  void ClearRequests();
  // The telemetry records taken from the requests' "analytics_events", each "event_id"
  // once, in the order they first came; and how often a record of that id came.
  std::vector<platform::serial::Json> TelemetryRecords() const;
  int TelemetryArrivals(const std::string& eventId) const;

 private:
  struct Command {
    CommandHandler handler;
    bool needsSession = false;
  };
  struct Impl;

  ServerReply Answer(const ServerRequest& request);
  // Answers the fault into `res`; false when the request goes on to its normal answer.
  bool ApplyFault(const Fault& fault, httplib::Response& res);
  std::string FileFor(const std::string& path) const;
  std::string Seal(const std::string& json) const;
  bool Unseal(const std::string& data, std::string& json) const;
  // A fault for "" (any command) is taken by commands only, never by pages.
  bool TakeFault(const std::string& command, Fault& fault, bool anyCommand = true);
  void Pause(double seconds);
  void TakeTelemetry(const platform::serial::Json& parameters);

  ReferenceServerSettings _settings;
  std::unique_ptr<Impl> _impl;
  std::thread _thread;
  int _port = -1;

  mutable std::mutex _mutex;  // guards what follows
  std::condition_variable _wake;
  bool _stopping = false;
  std::map<std::string, Command> _commands;
  std::map<std::string, PageHandler> _pages;
  std::vector<PageRequest> _pageRequests;
  std::vector<std::pair<std::string, std::string>> _fileRoutes;  // URL prefix, folder
  std::set<std::string> _sessions;
  std::map<std::string, std::string> _sessionUsers;  // session to user id
  std::map<std::string, std::map<std::string, int32_t>> _progress;  // by session, then entry
  std::deque<std::pair<std::string, Fault>> _faults;
  std::vector<ServerRequest> _requests;
  std::vector<platform::serial::Json> _telemetry;
  std::map<std::string, int> _telemetryArrivals;
  uint64_t _nextSession = 1;
};

}  // namespace framework::testing
