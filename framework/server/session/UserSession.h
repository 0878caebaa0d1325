#pragma once
// The player's session with the game server: registration ("User/Register", for a device
// with no local user id yet) and login ("User/Login", with the stored one), and the
// game-data refresh they fall back on.
//
// An accepted register or login reply, in this order: stores "session" in the server
// settings and "time_reference" in the server clock; makes the game data of the reply's
// bundle present, from a checked copy (shipped or cached), else downloaded from the bundle
// host (deciphered when bundles are enciphered, used and cached only when its MD5 is the
// reply's "crc"), else from "GameData/Refresh"; then the call's own finish (the local user
// id after a registration, the first-session flag, the profile shown) and only then the
// ordinary ok step with the caller's handler. When neither the bundle nor the refresh
// delivers, the call fails with result 0 and ErrorDownloadingGameData, and nothing of the
// account stays live (no session, no user id in the profile) but the local user id of a
// new registration, so the next start logs in to that same account. A refused reply
// stores nothing.
//
// The controller sends one registration or login at a time: one asked for while another
// is on the way waits for that one's answer instead of sending its own (a slow reply
// would otherwise open a second account).
//
// Server-given names are checked before they reach an address or a resource path: a
// bundle name of letters, digits, ".", "_" and "-" without "..", a crc of 32 lower-case
// hex digits; anything else counts as no bundle (the refresh serves).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/kernel/data/GameDataReply.h"
#include "framework/kernel/data/IResourceConversionCall.h"
#include "framework/server/CallUserController.h"
#include "framework/server/ranking/IRankingController.h"
#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CoreServerSettings;
class IAnalyticsAppsFlyerInfo;
class IAuthenticationSystem;
class IGenericDownloader;
class UserController;

// The bundle a reply names, as the server must give it (see the top of this file).
bool IsWellFormed(const GameDataBundle& bundle);

class CallUserRegisterLoginBase : public CatalogueCallBase, public IGameDataTarget {
 public:
  static constexpr int32_t BUNDLE_TRIES = 3;

  // The reply.
  std::string session;
  int64_t time_reference = 0;  // server time, Unix seconds
  GameDataBundle gameDataBundle;
  std::map<std::string, std::vector<std::string>> chat_history;  // kept, not read
  std::shared_ptr<IRankingController> rankingData;                // the live controller, when bound

  static void Describe(platform::serial::Fields<CallUserRegisterLoginBase>& f);

  // Neither call carries queued telemetry.
  bool ShouldSendBiGameEvents() const override { return false; }
  void Inject(platform::di::Container& container) override;

  // A game-data bundle is read like a reply: its members fill the live models.
  void PopulateGameData(const platform::serial::Json& content, platform::serial::ReadContext& context) override;

  // Setters shared by both calls.
  void lang(std::string value) { AddParameter("lang", std::move(value)); }
  void country(const std::optional<std::string>& value);
  void IDFA(std::string value) { AddParameter("IDFA", std::move(value)); }
  void IDFV(std::string value) { AddParameter("IDFV", std::move(value)); }
  void chats(const std::vector<std::string>& channels);

 protected:
  // The accepted-reply sequence above.
  void OnTerminatedOk() override;
  // After the game data, before the ordinary ok step.
  virtual void FinishedOk() {}
  // What of the account a failed game-data step keeps for the next start.
  virtual void KeepForNextStart() {}

  std::shared_ptr<CoreServerSettings> _settings;
  std::shared_ptr<UserController> _userController;

 private:
  void DownloadBundle();
  void RefreshGameData(int32_t downloadStatus);
  void Finish();

  std::shared_ptr<IGenericDownloader> _downloader;
  std::shared_ptr<CallFactory> _callFactory;
};

class CallUserLogin : public CatalogueCall<CallUserLogin, eSession::None, CallUserRegisterLoginBase> {
 public:
  static constexpr std::string_view COMMAND = "User/Login";

  bool first_session_of_day = false;

  static void Describe(platform::serial::Fields<CallUserLogin>& f) {
    f.Base<CallUserRegisterLoginBase>();
    f("first_session_of_day", &CallUserLogin::first_session_of_day);
  }

 protected:
  void OnCreated() override;
  void FinishedOk() override;
};

class CallUserRegister : public CatalogueCall<CallUserRegister, eSession::None, CallUserRegisterLoginBase> {
 public:
  static constexpr std::string_view COMMAND = "User/Register";

  static void Describe(platform::serial::Fields<CallUserRegister>& f) { f.Base<CallUserRegisterLoginBase>(); }

  void appsflyer_id(std::string value) { AddParameter("appsflyer_id", std::move(value)); }
  void socialNetworkId(std::string value) { AddParameter("socialNetworkId", std::move(value)); }
  void socialNetwork(std::string value) { AddParameter("socialNetwork", std::move(value)); }
  void IsACallDebug(bool debug) { AddParameter("debug", debug ? "1" : "0"); }

 protected:
  void OnCreated() override;
  void FinishedOk() override;
  void KeepForNextStart() override;
};

class CallGameDataRefresh : public CatalogueCall<CallGameDataRefresh, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "GameData/Refresh";
  static void Describe(platform::serial::Fields<CallGameDataRefresh>& f) { DescribeReply(f, eReads::GameData); }
  void id_user(std::string value) { AddParameter("id_user", std::move(value)); }
};

// Registration, login and the profile operations over the calls above and those of the
// account and attribution catalogue. Without a configured server nothing is sent: both
// fail at once with result 0 and ErrorCodes::None, which shows the player no error.
class CallUserController : public ICallUserController, public IResourceConversionCall, public platform::di::IInjectable {
 public:
  using Interfaces = std::tuple<ICallUserController, IResourceConversionCall>;
  using Ok = std::function<void()>;
  using Fail = std::function<void(int32_t errorCode)>;

  void Inject(platform::di::Container& container) override;

  void Register(Completed actionRegisterCompleted, Failed actionRegisterFailed,
                const std::optional<GeoIpResult>& geoData) override;
  void Login(Completed actionLoginCompleted, Failed actionLoginFailed,
             const std::optional<GeoIpResult>& geoData) override;

  void ChangeNick(const std::string& newNick, Ok actionOk, Fail actionFail);
  void ChangeAvatar(const std::string& newAvatar, Ok actionOk, Fail actionFail);
  void FillWarehouse(const std::string& resource, Ok onOk, Fail onFail);
  void ConvertResource(const std::string& resource, int32_t amount, Ok onOk, Fail onFail) override;
  void ResolveAttribution(Ok onOk, Fail onFail);

  // The language code the calls send: the localisation's current one up to its first "_".
  static std::string LanguageCode();

 private:
  // Whether the call can go out; fails it with RESULT_NOT_SENT otherwise.
  bool CanSend(const char* command, const Failed& failed, const std::optional<GeoIpResult>& geoData) const;
  // Resource events for the profile's starting resources, the user id, the completed
  // registration.
  static void ReportRegistration(const CallUserRegisterLoginBase& call,
                                 const std::shared_ptr<IAnalyticsProvider>& analytics,
                                 const std::shared_ptr<IGameStaticModel>& gameData);
  template <class C>
  std::shared_ptr<C> Create() const;
  struct Waiting;
  // True when a registration or login is on the way: the callbacks wait for its answer.
  bool JoinOpenCall(Completed& completed, Failed& failed);
  // Sends the call, the callbacks of the calls that join it told after the caller's.
  void SendSessionCall(const std::shared_ptr<CallUserRegisterLoginBase>& call, Completed completed, Failed failed,
                       std::function<void(CallUserRegisterLoginBase&)> beforeCompleted);
  // A missing call fails with ErrorCodes::None (nothing was sent).
  template <class C>
  static void Send(const std::shared_ptr<C>& call, Ok onOk, Fail onFail, std::function<void()> beforeOk = {});

  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  std::shared_ptr<const CoreServerSettings> _serverSettings;
  std::shared_ptr<IAnalyticsProvider> _analyticsProvider;
  std::shared_ptr<IAnalyticsAppsFlyerInfo> _appsFlyerInfo;
  std::shared_ptr<CallFactory> _callFactory;
  std::shared_ptr<IAuthenticationSystem> _authentication;
  std::shared_ptr<IGameStaticModel> _gameData;
  std::shared_ptr<Waiting> _open;
};

}  // namespace framework
