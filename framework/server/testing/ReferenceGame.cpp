/*
 * Plays the game's server side: accounts, sessions, the game data bundle and a geo-IP page, held
 * in memory and reached through commands and pages registered on the reference server. Register
 * and Login open a session and end in SessionReply, which records which user the session belongs
 * to. ChangePlayer and UpdateLink depend on that record to find the account. The shared state is
 * guarded by one lock, which SessionReply expects its caller to hold. The setters change what
 * later requests are answered with.
 */
#include "framework/server/testing/ReferenceGame.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"
#include "platform/crypto/Crypto.h"
#include "platform/sdk/signin/PlatformSignIn.h"

namespace framework::testing {
namespace {

using platform::serial::Json;

// Throws when the file cannot be opened, so a wrong assets path stops construction instead of
// serving an empty bundle. Binary mode keeps the bytes as they are on disk, which matters because
// the announced crc is a hash of this text.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw platform::MisuseError("the reference game cannot read " + path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Missing and non-string parameters both come back empty, so handlers test for empty only.
std::string Text(const ServerRequest& request, const char* key) {
  const Json* value = platform::serial::FindMember(request.parameters, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

int64_t UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string ReferenceGame::DefaultBundlePath() { return std::string(SNAKE_FIXTURE_ASSETS) + "/ServerData/gamedata-server.json"; }
std::string ReferenceGame::GeoIpSettingsPath() { return std::string(SNAKE_FIXTURE_ASSETS) + "/Settings/GeoIpSettings.json"; }

// The registered handlers capture this, so the object must outlive the server's use of them. The
// key and IV arrive as Base64 text in the settings and are decoded once, for the encrypted bundle
// page.
ReferenceGame::ReferenceGame(ReferenceServer& server)
    : _server(server),
      _cryptoKey(platform::crypto::Base64Decode(server.Settings().cryptoKey)),
      _cryptoIV(platform::crypto::Base64Decode(server.Settings().cryptoIV)) {
  SetBundle("gamedata-server", ReadFile(DefaultBundlePath()));
  Json geoIp;
  if (!platform::serial::ParseText(ReadFile(GeoIpSettingsPath()), geoIp).ok() || !geoIp.contains("accessToken"))
    throw platform::MisuseError("the reference game cannot read the geo-IP access token");
  _geoIpToken = geoIp["accessToken"].get<std::string>();

  // Adapts a member function to the server's handler type. The member pointer is captured by value
  // because this helper's parameters are gone by the time a request arrives.
  auto command = [&server, this](const char* name, ServerReply (ReferenceGame::*handler)(const ServerRequest&),
                                 bool needsSession) {
    server.AddCommand(
        name, [this, handler](const ServerRequest& request, ReferenceServer&) { return (this->*handler)(request); },
        needsSession);
  };
  // These two are registered without asking for a session, since they are what opens one.
  server.AddCommand("User/Register", [this](const ServerRequest& r, ReferenceServer& s) { return Register(r, s); });
  server.AddCommand("User/Login", [this](const ServerRequest& r, ReferenceServer& s) { return Login(r, s); });
  command("GameData/Refresh", &ReferenceGame::Refresh, true);
  command("User/CheckLink", &ReferenceGame::CheckLink, true);
  command("User/UpdateLink", &ReferenceGame::UpdateLink, true);

  // Builds a command that edits the session's profile and answers with it. A null change, as for
  // User/ConvertResource, answers with the profile untouched. The edit runs under the lock, so it
  // must not call methods that take it.
  auto profile = [&server, this](const char* name, std::function<void(const ServerRequest&, Json&)> change,
                                 const char* replyKey = "player") {
    server.AddCommand(
        name,
        [this, change, replyKey](const ServerRequest& request, ReferenceServer&) {
          return ChangePlayer(request, [&](Json& player) { if (change) change(request, player); }, replyKey);
        },
        true);
  };
  // A request without the field stores an empty string, as Text gives for a missing value; the old
  // value is not kept.
  profile("User/UpdateNick", [](const ServerRequest& r, Json& p) { p["nick"] = Text(r, "nick"); });
  profile("User/ChangeAvatar", [](const ServerRequest& r, Json& p) { p["avatar"] = Text(r, "avatar"); });
  profile("User/ConvertResource", nullptr);
  profile("User/FillWarehouse", nullptr);
  profile("User/ResolveAttribution", nullptr);
  profile("User/SetCampaign", [](const ServerRequest& r, Json& p) { p["campaign"] = Text(r, "campaign"); });
  profile("ABTests/AssignClientSide", [](const ServerRequest& r, Json& p) { p["test_ab_current"] = Text(r, "abTest"); });
  profile("ABTests/ForceABTest", [](const ServerRequest& r, Json& p) {
    p["test_ab_current"] = Text(r, "abTest");
    p["test_ab_current_variant"] = Text(r, "variant");
  });
  // A push token the device could not have been given is refused.
  server.AddCommand(
      "User/UpdateToken",
      [](const ServerRequest& request, ReferenceServer&) {
        return Text(request, "token").empty() ? ServerReply::Refused(ErrorCodes::BadParameters) : ServerReply::Ok();
      },
      true);
  // The error reports of a player without a session: taken as they come.
  server.AddCommand("GameDataEvents/SendEventsAnonymous", [](const ServerRequest& request, ReferenceServer&) {
    // The events must be a string that itself holds valid JSON. The string "[]" is accepted, while
    // a real JSON array in the parameters is refused.
    const auto& events = request.parameters.is_object() ? request.parameters.value("analytics_events", Json()) : Json();
    if (!events.is_string() || !Json::accept(events.get<std::string>())) return ServerReply::Refused(ErrorCodes::BadParameters);
    return ServerReply::Ok();
  });

  server.AddPage(GEOIP_PATH, [this](const PageRequest& request) { return GeoIp(request); });
}

// The path is built first because name is moved from below. The lock covers only the two members
// and is released before the server is called.
void ReferenceGame::SetBundle(std::string name, std::string plainText) {
  const std::string path = BUNDLE_PATH + name;
  {
    std::lock_guard lock(_mutex);
    _bundleName = std::move(name);
    _bundleText = std::move(plainText);
  }
  // Each name gets a plain page and a "-v2" page. Bundle compares the path with the current name,
  // so a page added for an earlier name answers 404 after a rename.
  for (const std::string& page : {path, path + "-v2"})
    _server.AddPage(page, [this](const PageRequest& request) { return Bundle(request.path); });
}

// A non-empty value replaces the computed hash, which lets a test announce a crc that does not
// match the bundle. An empty one returns to the MD5 of the text.
void ReferenceGame::SetAnnouncedCrc(std::string crc) {
  std::lock_guard lock(_mutex);
  _announcedCrc = std::move(crc);
}

std::string ReferenceGame::BundleName() const {
  std::lock_guard lock(_mutex);
  return _bundleName;
}

std::string ReferenceGame::BundleCrc() const {
  std::lock_guard lock(_mutex);
  return _announcedCrc.empty() ? platform::crypto::Md5Hex(_bundleText) : _announcedCrc;
}

void ReferenceGame::SetCountry(std::string country) {
  std::lock_guard lock(_mutex);
  _country = std::move(country);
}

// A null value leaves "dynamicData" out of the session replies altogether.
void ReferenceGame::SetDynamicData(Json dynamicData) {
  std::lock_guard lock(_mutex);
  _dynamicData = std::move(dynamicData);
}

// Returns a copy, so the caller can read it after the lock is gone and cannot alter the account
// through it.
std::optional<Json> ReferenceGame::Player(const std::string& idUser) const {
  std::lock_guard lock(_mutex);
  auto it = _accounts.find(idUser);
  if (it == _accounts.end()) return std::nullopt;
  return it->second.profile;
}

size_t ReferenceGame::PlayerCount() const {
  std::lock_guard lock(_mutex);
  return _accounts.size();
}

std::string ReferenceGame::LinkedPlatformId(const std::string& idUser) const {
  std::lock_guard lock(_mutex);
  auto it = _accounts.find(idUser);
  return it == _accounts.end() ? std::string() : it->second.platformId;
}

// Needs the lock held and an existing account, since at() throws for an unknown user.
ServerReply ReferenceGame::SessionReply(const std::string& idUser, const std::string& session, bool firstSessionOfDay) {
  Json members = Json::object();
  members["session"] = session;
  members["time_reference"] = UnixSeconds();
  // Worked out here instead of through BundleCrc(), which takes the lock the caller already holds.
  // Keep the two in step.
  members["gameDataBundle"] = Json{{"bundleName", _bundleName},
                                   {"crc", _announcedCrc.empty() ? platform::crypto::Md5Hex(_bundleText) : _announcedCrc}};
  members["player"] = _accounts.at(idUser).profile;
  members["first_session_of_day"] = firstSessionOfDay;
  if (!_dynamicData.is_null()) members["dynamicData"] = _dynamicData;
  // Without this entry the profile commands would answer ResultSessionNotFound for the new
  // session.
  _sessionUsers[session] = idUser;
  return ServerReply::Ok(std::move(members));
}

// The session and the id are made before the lock is taken. The id is "u-" followed by 16 hex
// digits from 8 random bytes.
ServerReply ReferenceGame::Register(const ServerRequest&, ReferenceServer& server) {
  const std::string session = server.OpenSession();
  const std::string idUser = "u-" + platform::crypto::ToHex(platform::crypto::RandomBytes(8));
  std::lock_guard lock(_mutex);
  Json profile = Json::object();
  profile["id_user"] = idUser;
  profile["nick"] = "";
  Json resources = Json::object();
  Json bundle;
  // Starting amounts come from the current bundle: a resource with "initial" 500 starts at 500,
  // one without it at 0. If the bundle does not parse, the player is still registered, with no
  // resources.
  if (platform::serial::ParseText(_bundleText, bundle).ok() && bundle.contains("gameData") &&
      bundle["gameData"].contains("resources"))
    for (const auto& [id, resource] : bundle["gameData"]["resources"].items())
      resources[id] = resource.value("initial", 0);
  profile["resources"] = std::move(resources);
  profile["first_session"] = UnixSeconds();
  profile["funnel"] = -1;
  // A "socialNetworkId" sent here is not linked: the id alone proves nothing.
  Account account;
  account.profile = std::move(profile);
  // Days are whole UTC days since the epoch: second 86399 is day 0 and 86400 is day 1. Setting the
  // day here means a login later the same day is not reported as the first.
  account.lastLoginDay = UnixSeconds() / 86400;
  _accounts[idUser] = std::move(account);
  return SessionReply(idUser, session, true);
}

// The user is checked first so that an unknown id opens no session. The lock is dropped around
// OpenSession and taken again; the account is still there because accounts are never erased.
ServerReply ReferenceGame::Login(const ServerRequest& request, ReferenceServer& server) {
  const std::string idUser = Text(request, "id_user");
  {
    std::lock_guard lock(_mutex);
    if (!_accounts.count(idUser)) return ServerReply::Refused(ErrorCodes::UnableToLoadUser);
  }
  const std::string session = server.OpenSession();
  std::lock_guard lock(_mutex);
  Account& account = _accounts.at(idUser);
  const int64_t today = UnixSeconds() / 86400;
  // Compared before the stored day is overwritten, otherwise it would always be false.
  const bool first = account.lastLoginDay != today;
  account.lastLoginDay = today;
  return SessionReply(idUser, session, first);
}

// Parses the stored text on each call, so a bundle set by SetBundle shows up in the next refresh.
ServerReply ReferenceGame::Refresh(const ServerRequest&) {
  std::lock_guard lock(_mutex);
  Json bundle;
  if (!platform::serial::ParseText(_bundleText, bundle).ok() || !bundle.contains("gameData"))
    return ServerReply::Refused(ErrorCodes::ErrorDownloadingGameData);
  return ServerReply::Ok(Json{{"gameData", bundle["gameData"]}});
}

// The reply is built after the change and holds a copy of the profile, so it shows the new values
// and is unaffected by later edits.
ServerReply ReferenceGame::ChangePlayer(const ServerRequest& request,
                                        const std::function<void(Json&)>& change, const char* replyKey) {
  std::lock_guard lock(_mutex);
  auto user = _sessionUsers.find(request.session);
  if (user == _sessionUsers.end()) return ServerReply::Refused(ErrorCodes::ResultSessionNotFound);
  Json& profile = _accounts.at(user->second).profile;
  if (change) change(profile);
  return ServerReply::Ok(Json{{replyKey, profile}});
}

ServerReply ReferenceGame::CheckLink(const ServerRequest& request) {
  const std::string platformId = Text(request, "id");
  std::lock_guard lock(_mutex);
  // Unlinked accounts hold an empty platform id, so without the empty test a request lacking "id"
  // would match the first of them.
  for (const auto& [idUser, account] : _accounts)
    if (!platformId.empty() && account.platformId == platformId)
      return ServerReply::Ok(Json{{"player", account.profile}, {"playerLevel", 1}});
  return ServerReply::Refused(ErrorCodes::SocialNetworkLinkDoesNotExist);
}

// Keeps a platform id on at most one account. The code is redeemed before the lock is taken, and
// the session, code and ids are checked before any account is changed.
ServerReply ReferenceGame::UpdateLink(const ServerRequest& request) {
  const std::string platformId = Text(request, "id");
  // The platform says whose code it is; the ids the client names must agree with it.
  const std::optional<std::string> redeemed =
      platform::sdk::PlatformSignIn::Shared().RedeemServerAuthCode(Text(request, "authCode"));
  std::lock_guard lock(_mutex);
  auto user = _sessionUsers.find(request.session);
  if (user == _sessionUsers.end()) return ServerReply::Refused(ErrorCodes::ResultSessionNotFound);
  if (!redeemed || platformId.empty() || *redeemed != platformId || Text(request, "idUser") != user->second)
    return ServerReply::Refused(ErrorCodes::BadParameters);
  const Json* force = platform::serial::FindMember(request.parameters, "forceOverride");
  // If account A holds the id and B asks for it, B is refused unless "forceOverride" is the
  // boolean true; then A loses both the id and its profile data. The caller's own account is
  // skipped, so linking the same id again succeeds.
  for (auto& [idUser, account] : _accounts) {
    if (idUser == user->second || account.platformId != platformId) continue;
    if (!force || !force->is_boolean() || !force->get<bool>())
      return ServerReply::Refused(ErrorCodes::SocialNetworkLinkAlreadyExists);
    account.platformId.clear();
    account.profile.erase("social_network_data");
  }
  Account& account = _accounts.at(user->second);
  account.platformId = platformId;
  const std::string network = Text(request, "socialNetwork");
  // Assigns the whole object, so a link to another network replaces the earlier one instead of
  // joining it.
  account.profile["social_network_data"] = Json{{network, Json{{"id", platformId}, {"social_network", network}}}};
  return ServerReply::Ok(Json{{"player", account.profile}});
}

// The "-v2" page carries the same text, AES-CBC encrypted and then Base64 encoded. The crc
// computed for the session reply is over the plain text, so it can be compared only after
// decryption.
PageReply ReferenceGame::Bundle(const std::string& path) const {
  std::lock_guard lock(_mutex);
  const std::string plain = std::string(BUNDLE_PATH) + _bundleName;
  if (path == plain) return {200, _bundleText, "application/json"};
  if (path == plain + "-v2")
    return {200, platform::crypto::Base64Encode(platform::crypto::AesCbcEncrypt(_cryptoKey, _cryptoIV, _bundleText))};
  return {404, "<html><body>404 Not Found</body></html>", "text/html"};
}

// The token is expected in the query as "q"; a missing one and a wrong one get the same 403.
PageReply ReferenceGame::GeoIp(const PageRequest& request) const {
  std::lock_guard lock(_mutex);
  auto token = request.query.find("q");
  if (token == request.query.end() || token->second != _geoIpToken) return {403, "forbidden"};
  return {200, Json{{"country", _country}}.dump(), "application/json"};
}

}  // namespace framework::testing
