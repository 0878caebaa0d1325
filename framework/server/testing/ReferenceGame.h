#pragma once
// The game's side of the reference server: the players it knows (in memory), their
// sessions, and the commands and pages the session and account calls speak to.
//
//   "User/Register"        a new user id and session; the profile starts with the
//                          bundle's resources at their "initial" amounts
//   "User/Login"           "id_user" of a known player: a new session; else UnableToLoadUser
//   "GameData/Refresh"     the bundle's "gameData"
//   account commands       nick, avatar, resources, attribution, campaign, A/B tests,
//                          push token (progress is the server's own command); the platform account link, whose
//                          "authCode" is redeemed with the platform sign-in before linking
//   GET bundles/<name>     the bundle's plain text; bundles/<name>-v2 enciphered (Base64
//                          AES-CBC with the server's key and IV)
//   GET index.php/geoip/country?q=<token>   {"country": ...}; 403 for another token
//
// Replies name the bundle with the MD5 of its plain text as "crc", unless a test names
// another.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "framework/server/testing/ReferenceServer.h"

namespace framework::testing {

class ReferenceGame {
 public:
  static constexpr const char* BUNDLE_PATH = "bundles/";
  static constexpr const char* GEOIP_PATH = "index.php/geoip/country";

  // The bundle of the assets (ReferenceGame::DefaultBundlePath), the geo-IP token of the
  // geo-IP settings asset; registers the commands and pages on the server.
  explicit ReferenceGame(ReferenceServer& server);
  ReferenceGame(const ReferenceGame&) = delete;
  ReferenceGame& operator=(const ReferenceGame&) = delete;

  // The bundle replies name, served at BUNDLE_PATH + name (and + "-v2").
  void SetBundle(std::string name, std::string plainText);
  // The crc replies name; empty: the MD5 of the plain text.
  void SetAnnouncedCrc(std::string crc);
  std::string BundleName() const;
  std::string BundleCrc() const;
  const std::string& GeoIpToken() const { return _geoIpToken; }
  void SetCountry(std::string country);
  // The "dynamicData" every registration and login reply carries (buildings, items,
  // characters, chests, progress, statistics ...); none unless set.
  void SetDynamicData(platform::serial::Json dynamicData);

  // The profile of a player as the server keeps it; none for an unknown id.
  std::optional<platform::serial::Json> Player(const std::string& idUser) const;
  size_t PlayerCount() const;
  // The platform account linked to a player; empty when none is.
  std::string LinkedPlatformId(const std::string& idUser) const;

  // The assets' bundle file and the geo-IP settings.
  static std::string DefaultBundlePath();
  static std::string GeoIpSettingsPath();

 private:
  struct Account {
    platform::serial::Json profile;
    std::string platformId;
    int64_t lastLoginDay = -1;
  };

  ServerReply Register(const ServerRequest& request, ReferenceServer& server);
  ServerReply Login(const ServerRequest& request, ReferenceServer& server);
  ServerReply Refresh(const ServerRequest& request);
  ServerReply UpdateLink(const ServerRequest& request);
  ServerReply CheckLink(const ServerRequest& request);
  // The session's player, changed by `change` (may be empty), as the reply's "player".
  ServerReply ChangePlayer(const ServerRequest& request, const std::function<void(platform::serial::Json&)>& change,
                           const char* replyKey = "player");
  ServerReply SessionReply(const std::string& idUser, const std::string& session, bool firstSessionOfDay);
  PageReply Bundle(const std::string& path) const;
  PageReply GeoIp(const PageRequest& request) const;

  ReferenceServer& _server;
  mutable std::mutex _mutex;  // guards what follows
  std::map<std::string, Account> _accounts;
  std::map<std::string, std::string> _sessionUsers;
  std::string _bundleName;
  std::string _bundleText;
  std::string _announcedCrc;
  platform::serial::Json _dynamicData;
  std::string _geoIpToken;
  std::string _country = "ES";
  std::string _cryptoKey;
  std::string _cryptoIV;
};

}  // namespace framework::testing
