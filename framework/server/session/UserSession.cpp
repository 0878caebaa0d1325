/*
 * Registers or logs in the player, settles the game data before reporting success, and sends
 * smaller account calls such as a nick change. CallUserController fills and sends a call; the
 * reply sets session and clock and names a game-data bundle, which comes from the cache, a
 * download or, failing both, a refresh call. Then the call ends and SendSessionCall's handlers
 * pass the answer on. A Waiting record, shared by the controller and those handlers, lets requests
 * made meanwhile join the open call.
 */
#include "framework/server/session/UserSession.h"

#include <algorithm>
#include <cctype>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/server/CoreServerSettings.h"
#include "framework/server/ErrorCodes.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/account/AccountCalls.h"
#include "framework/server/account/AttributionCalls.h"
#include "framework/server/purchases/InAppSystem.h"
#include "framework/server/session/IGenericDownloader.h"
#include "framework/services/analytics/IAnalyticsProvider.h"
#include "framework/services/auth/IAuthenticationSystem.h"
#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/di/Container.h"
#include "platform/system/Application.h"
#include "platform/text/Localization.h"

namespace framework {
namespace {

constexpr const char* SOCIAL_NETWORK = "GooglePlay";

// One member of a game-data text into its live model; a null member leaves it.
template <class M>
void ReadMember(const platform::serial::Json& content, const char* key, M& member,
                platform::serial::ReadContext& context) {
  const platform::serial::Json* value = platform::serial::FindMember(content, key);
  if (!value || value->is_null()) return;
  auto scope = context.Enter(key);
  platform::serial::Converter<M>::Read(*value, member, context);
}

}  // namespace

// Accepts a name of ASCII letters, digits, dots, underscores and hyphens without two dots in a
// row, and a crc of 32 lowercase hex digits. So data_1.json passes, while a/b, a..b and an empty
// name do not. The name is later appended to the S3 URL.
bool IsWellFormed(const GameDataBundle& bundle) {
  const std::string& bundleName = bundle.bundleName;
  const std::string& crc = bundle.crc;
  const bool nameOk = !bundleName.empty() && bundleName.find("..") == std::string::npos &&
                      std::all_of(bundleName.begin(), bundleName.end(), [](unsigned char c) {
                        return c < 128 && (std::isalnum(c) || c == '.' || c == '_' || c == '-');
                      });
  const bool crcOk = crc.size() == 32 && std::all_of(crc.begin(), crc.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
  return nameOk && crcOk;
}

// ---- the register and login calls ----

void CallUserRegisterLoginBase::Describe(platform::serial::Fields<CallUserRegisterLoginBase>& f) {
  DescribeReply(f, eReads::Player | eReads::DynamicData | eReads::GameData);
  f("session", &CallUserRegisterLoginBase::session);
  f("time_reference", &CallUserRegisterLoginBase::time_reference);
  f("gameDataBundle", &CallUserRegisterLoginBase::gameDataBundle);
  f("chat_history", &CallUserRegisterLoginBase::chat_history, platform::serial::KeepWhenNull);
  f("rankingData", &CallUserRegisterLoginBase::rankingData, platform::serial::KeepWhenNull);
}

void CallUserRegisterLoginBase::Inject(platform::di::Container& container) {
  _settings = container.TryResolve<CoreServerSettings>();
  _userController = container.TryResolve<UserController>();
  _downloader = container.TryResolve<IGenericDownloader>();
  _callFactory = container.TryResolve<CallFactory>();
  rankingData = container.TryResolve<IRankingController>();
  CatalogueCallBase::Inject(container);
}

// Reads a bundle's JSON into the models this call holds. A member that has no bound model, is
// missing from the text or is null is skipped; text that is no object records an error and changes
// nothing.
void CallUserRegisterLoginBase::PopulateGameData(const platform::serial::Json& content,
                                                 platform::serial::ReadContext& context) {
  if (!content.is_object()) {
    context.Error("expected object");
    return;
  }
  // Only the models: a bundle cannot change the reply's result, session or clock.
  if (gameData) ReadMember(content, "gameData", gameData, context);
  if (dynamicData) ReadMember(content, "dynamicData", dynamicData, context);
  if (player) ReadMember(content, "player", player, context);
  if (rankingData) ReadMember(content, "rankingData", rankingData, context);
}

// A missing or empty country is sent as an explicit null, not left out; that happens after a
// failed geo-IP lookup, whose record has an empty country.
void CallUserRegisterLoginBase::country(const std::optional<std::string>& value) {
  if (value && !value->empty()) AddParameter("country", *value);
  else SetParameter("country", platform::serial::Json(nullptr));
}

void CallUserRegisterLoginBase::chats(const std::vector<std::string>& channels) {
  AddParameter("chats", _json ? _json->SerializeObject(channels) : platform::serial::WriteText(channels));
}

// Stores the session and clock, then settles the game data. Without a model, or with the named
// bundle in the cache, the call finishes here; otherwise its end is deferred until a download or
// refresh has answered.
void CallUserRegisterLoginBase::OnTerminatedOk() {
  if (_settings) _settings->SetSession(session);
  if (_serverTime) _serverTime->SetReferenceTime(time_reference);
  if (!gameData) {
    platform::Log::Warning("#Server# " + command + ": no static game model is bound; the game data stays as it is");
    Finish();
    return;
  }
  if (!IsWellFormed(gameDataBundle)) {
    // Never joined to an address or a resource path.
    platform::Log::Warning("#Server# " + command + ": the reply names no usable game-data bundle");
    // Deferring comes first because RefreshGameData can fail before it returns, and its fatal
    // branch ends the call through EndDeferred. The 0 says that no download gave a status.
    DeferEnd();
    RefreshGameData(0);
    return;
  }
  if (gameData->UseBundleInCache(*this, gameDataBundle.bundleName, gameDataBundle.crc)) {
    Finish();
    return;
  }
  DeferEnd();
  DownloadBundle();
}

// Expects a deferred end and a well-formed bundle name, both arranged by OnTerminatedOk. Without a
// bundle host it goes straight to the refresh.
void CallUserRegisterLoginBase::DownloadBundle() {
  if (!_downloader || !_settings || _settings->S3URL().empty()) {
    platform::Log::Warning("#Server# No bundle host is configured to download " + gameDataBundle.bundleName);
    RefreshGameData(0);
    return;
  }
  std::string url = _settings->S3URL() + gameDataBundle.bundleName;
  if (_settings->encryptedBundle()) url += CoreServerSettings::ENCRYPTED_BUNDLE_URL_SUFFIX;
  // Both callbacks hold this shared pointer, so the call outlives OnTerminatedOk and stays valid
  // until the download answers.
  auto self = std::static_pointer_cast<CallUserRegisterLoginBase>(shared_from_this());
  _downloader->DownloadText(
      url, BUNDLE_TRIES, 0,
      [self](const std::string& text) {
        std::string plain = text;
        if (self->_settings->encryptedBundle()) {
          try {
            plain = platform::crypto::AesCbcDecrypt(self->_settings->PayloadKey(), self->_settings->PayloadIV(),
                                                    platform::crypto::Base64Decode(text));
          } catch (const platform::crypto::CryptoError& error) {
            platform::Log::Error("#Server# The game-data bundle " + self->gameDataBundle.bundleName +
                                 " does not decipher: " + error.what());
            // The download itself succeeded, so 200 is what a later fatal log line shows when the
            // content was the problem.
            self->RefreshGameData(200);
            return;
          }
        }
        // Used and cached only when its MD5 is the reply's crc.
        if (self->gameData->SetAndSave(*self, self->gameDataBundle.bundleName, self->gameDataBundle.crc, plain))
          self->Finish();
        else
          self->RefreshGameData(200);
      },
      [self](int32_t status) { self->RefreshGameData(status); });
}

// Last resort when no usable bundle was found: asks the server for the game data with a
// CallGameDataRefresh. Success finishes the call as a cached bundle would; failure, or no refresh
// call to send, is fatal. downloadStatus serves only the log, for example 404 after a missing
// bundle.
void CallUserRegisterLoginBase::RefreshGameData(int32_t downloadStatus) {
  auto self = std::static_pointer_cast<CallUserRegisterLoginBase>(shared_from_this());
  auto fatal = [self, downloadStatus] {
    platform::Log::Error("FATAL ERROR: Unable to download gameData bundle " +
                         (self->_settings ? self->_settings->S3URL() : std::string()) +
                         self->gameDataBundle.bundleName + " error code " + std::to_string(downloadStatus) +
                         " and unable to get from server");
    // Set before EndDeferred, because the failure handler from SendSessionCall passes these two
    // values to its callers.
    self->result = RESULT_FATAL_ERROR;
    self->errorCode = ErrorCodes::ErrorDownloadingGameData;
    // Live, the account would count as logged in with no game data behind it.
    self->KeepForNextStart();
    if (self->_settings) self->_settings->SetSession("");
    // Cleared after KeepForNextStart, which ignores an empty id; the other way round a new account
    // would be lost to the next start.
    if (self->player) self->player->id_user.clear();
    self->EndDeferred(false);
  };
  std::shared_ptr<CallGameDataRefresh> refresh = _callFactory ? _callFactory->Create<CallGameDataRefresh>() : nullptr;
  if (!refresh) {
    fatal();
    return;
  }
  refresh->Call([self](CallBase&) { self->Finish(); }, [fatal](CallBase&) { fatal(); });
}

// Runs the subclass's FinishedOk, then ends the call to match its state: a deferred call needs
// EndDeferred, while one that was not deferred, such as after a cache hit, goes on with the base
// class.
void CallUserRegisterLoginBase::Finish() {
  FinishedOk();
  if (IsDeferred()) EndDeferred(true);
  else CatalogueCallBase::OnTerminatedOk();
}

// Sends the id that KeepForNextStart stored at registration; without a game model the parameter is
// an empty text.
void CallUserLogin::OnCreated() {
  AddParameter("id_user", gameData ? gameData->LocalUserId() : std::string());
}

void CallUserLogin::FinishedOk() {
  if (player) player->isfirstSessionOfDay = first_session_of_day;
  if (_userController) _userController->Show(player);
}

void CallUserRegister::OnCreated() {
  AddParameter("device", platform::Application::DeviceName() + " " + platform::Application::DeviceModel());
}

void CallUserRegister::FinishedOk() {
  KeepForNextStart();
  if (player) player->isfirstSessionOfDay = true;
  if (_userController) _userController->Show(player);
}

// Stores the new id for the login of the next start. An empty id is skipped, so it cannot
// overwrite one stored earlier.
void CallUserRegister::KeepForNextStart() {
  if (player && gameData && !player->id_user.empty()) gameData->SetLocalUserId(player->id_user);
}

// ---- the controller ----

void CallUserController::Inject(platform::di::Container& container) {
  // Everything is resolved with TryResolve and may stay null, so the methods below check these
  // pointers before use.
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
  _serverSettings = container.TryResolve<CoreServerSettings>();
  _analyticsProvider = container.TryResolve<IAnalyticsProvider>();
  _appsFlyerInfo = container.TryResolve<IAnalyticsAppsFlyerInfo>();
  _callFactory = container.TryResolve<CallFactory>();
  _authentication = container.TryResolve<IAuthenticationSystem>();
  _gameData = container.TryResolve<IGameStaticModel>();
}

std::string CallUserController::LanguageCode() {
  const std::string& language = platform::Localization::Shared().CurrentLanguage();
  // pt_BR becomes pt; without an underscore find returns npos and substr keeps the whole text, so
  // en stays en.
  return language.substr(0, language.find('_'));
}

// Logs the first missing condition and reports it through failed before returning false. Register
// and Login rely on a true result when they dereference geoData and _callFactory.
bool CallUserController::CanSend(const char* command, const Failed& failed,
                                 const std::optional<GeoIpResult>& geoData) const {
  const char* why = nullptr;
  if (!geoData) why = "there is no geo-IP result yet";
  else if (!_callFactory) why = "no call factory is bound";
  else if (!_serverSettings || _serverSettings->serverURL().empty()) why = "no game server is configured";
  if (!why) return true;
  platform::Log::Warning(std::string("#Server# ") + command + " not sent: " + why);
  // Nothing reached a server, so there is no server error code: a build that plays
  // offline shows no login error.
  if (failed) failed(RESULT_NOT_SENT, ErrorCodes::None);
  return false;
}

// Joining is tried before CanSend, so a request made while a call is open needs no geo-IP result
// of its own. The TRY_REGISTER event follows both checks and therefore counts neither joined nor
// refused requests.
void CallUserController::Register(Completed actionRegisterCompleted, Failed actionRegisterFailed,
                                  const std::optional<GeoIpResult>& geoData) {
  if (JoinOpenCall(actionRegisterCompleted, actionRegisterFailed)) return;
  if (!CanSend("User/Register", actionRegisterFailed, geoData)) return;
  if (_analyticsProvider) _analyticsProvider->SendEventToAppsflyer(std::make_shared<DesignEvent>("TRY_REGISTER"));
  auto call = _callFactory->Create<CallUserRegister>();
  if (!call) {
    if (actionRegisterFailed) actionRegisterFailed(RESULT_NOT_SENT, ErrorCodes::None);
    return;
  }
  call->lang(LanguageCode());
  call->country(geoData->country);
  call->IDFA(InAppSystem::GetIDFA());
  call->IDFV(InAppSystem::GetIDFV());
  call->appsflyer_id(_appsFlyerInfo ? _appsFlyerInfo->GetAppsFlyerId() : std::string());
  if (_authentication && _authentication->IsAuthenticated()) {
    call->socialNetworkId(_authentication->GetUserId());
    call->socialNetwork(SOCIAL_NETWORK);
  }
  // Copies of the pointers are captured instead of this, so the report does not depend on the
  // controller still existing when the answer comes.
  auto analytics = _analyticsProvider;
  auto gameData = _gameData;
  SendSessionCall(call, std::move(actionRegisterCompleted), std::move(actionRegisterFailed),
                  [analytics, gameData](CallUserRegisterLoginBase& done) { ReportRegistration(done, analytics, gameData); });
}

void CallUserController::Login(Completed actionLoginCompleted, Failed actionLoginFailed,
                               const std::optional<GeoIpResult>& geoData) {
  if (JoinOpenCall(actionLoginCompleted, actionLoginFailed)) return;
  if (!CanSend("User/Login", actionLoginFailed, geoData)) return;
  auto call = _callFactory->Create<CallUserLogin>();
  if (!call) {
    if (actionLoginFailed) actionLoginFailed(RESULT_NOT_SENT, ErrorCodes::None);
    return;
  }
  call->lang(LanguageCode());
  call->country(geoData->country);
  call->IDFA(InAppSystem::GetIDFA());
  call->IDFV(InAppSystem::GetIDFV());
  SendSessionCall(call, std::move(actionLoginCompleted), std::move(actionLoginFailed), nullptr);
}

// State of one session call, owned jointly by the controller and the call's handlers. joined keeps
// the callbacks of later requests in the order they came. Each call gets its own record, so a late
// handler closes its own and not a newer one.
struct CallUserController::Waiting {
  bool open = true;
  std::vector<std::pair<Completed, Failed>> joined;
};

// Moves the callbacks out only when it returns true; after false the caller still has them and
// goes on to send its own call.
bool CallUserController::JoinOpenCall(Completed& completed, Failed& failed) {
  if (!_open || !_open->open) return false;
  platform::Log::Info("#Server# A registration or login is on the way: waiting for its answer");
  _open->joined.emplace_back(std::move(completed), std::move(failed));
  return true;
}

void CallUserController::SendSessionCall(const std::shared_ptr<CallUserRegisterLoginBase>& call, Completed completed,
                                         Failed failed,
                                         std::function<void(CallUserRegisterLoginBase&)> beforeCompleted) {
  // Published before Call, so that a request made while the call is being sent already joins it.
  auto waiting = _open = std::make_shared<Waiting>();
  // Blocked or dropped: no answer comes, and the next request must not wait for one.
  call->SetEndHook([waiting](CallBase&, CallBase::eEnd end) {
    if (end == CallBase::eEnd::Blocked || end == CallBase::eEnd::Dropped) waiting->open = false;
  });
  auto bus = _messageBus;
  call->Call(
      [bus, waiting, completed = std::move(completed), before = std::move(beforeCompleted)](CallBase& done) {
        // Closed before any callback runs: a callback that logs in again then starts a new call,
        // and joined cannot grow while the loop walks it.
        waiting->open = false;
        if (before) before(static_cast<CallUserRegisterLoginBase&>(done));
        if (completed) completed();
        for (auto& joined : waiting->joined)
          if (joined.first) joined.first();
        if (bus) bus->Notify(EventUserLoaded{});
      },
      [waiting, failed = std::move(failed)](CallBase& done) {
        waiting->open = false;
        if (failed) failed(done.result, done.errorCode);
        for (auto& joined : waiting->joined)
          if (joined.second) joined.second(done.result, done.errorCode);
      });
}

// Reports the starting resources, then the user id and the completed registration. A player with
// 500 of one listed resource and 0 of another yields one ResourceEvent, with amount 500.
void CallUserController::ReportRegistration(const CallUserRegisterLoginBase& call,
                                            const std::shared_ptr<IAnalyticsProvider>& analytics,
                                            const std::shared_ptr<IGameStaticModel>& gameData) {
  if (!analytics) return;
  const std::shared_ptr<UserModel>& player = call.player;
  if (player && gameData) {
    for (const std::string& resource : gameData->Resources()) {
      auto held = player->resources.find(resource);
      if (held == player->resources.end() || held->second.Value() <= 0) continue;
      analytics->SendEvent(std::make_shared<ResourceEvent>(ResourceEvent::EType::Addition, "START", "START",
                                                           static_cast<float>(held->second.Value()), resource));
    }
  }
  analytics->SetUserId(player ? player->id_user : std::string());
  analytics->SendEvent(std::make_shared<CompleteRegistrationEvent>());
}

// Common path of the small account calls. A null call, which Create returns without a factory,
// fails at once with ErrorCodes::None, so the callers below guard just the filling of parameters.
// beforeOk runs ahead of onOk.
template <class C>
void CallUserController::Send(const std::shared_ptr<C>& call, Ok onOk, Fail onFail, std::function<void()> beforeOk) {
  if (!call) {
    if (onFail) onFail(ErrorCodes::None);
    return;
  }
  call->Call(
      [onOk = std::move(onOk), beforeOk = std::move(beforeOk)](CallBase&) {
        if (beforeOk) beforeOk();
        if (onOk) onOk();
      },
      [onFail = std::move(onFail)](CallBase& done) {
        if (onFail) onFail(done.errorCode);
      });
}

template <class C>
std::shared_ptr<C> CallUserController::Create() const {
  return _callFactory ? _callFactory->Create<C>() : nullptr;
}

void CallUserController::ChangeNick(const std::string& newNick, Ok actionOk, Fail actionFail) {
  auto call = Create<CallUpdateNick>();
  if (call) call->nick(newNick);
  Send(call, std::move(actionOk), std::move(actionFail));
}

void CallUserController::ChangeAvatar(const std::string& newAvatar, Ok actionOk, Fail actionFail) {
  auto call = Create<CallChangeAvatar>();
  if (call) call->Avatar(newAvatar);
  auto analytics = _analyticsProvider;
  // The event is passed as beforeOk, so a failed avatar change is not reported.
  Send(call, std::move(actionOk), std::move(actionFail), [analytics] {
    if (analytics) analytics->SendEvent(std::make_shared<DesignEvent>("PLAYER:AVATAR_CHANGE"));
  });
}

void CallUserController::FillWarehouse(const std::string& resource, Ok onOk, Fail onFail) {
  auto call = Create<CallUserFillWarehouse>();
  if (call) call->resource(resource);
  Send(call, std::move(onOk), std::move(onFail));
}

void CallUserController::ConvertResource(const std::string& resource, int32_t amount, Ok onOk, Fail onFail) {
  auto call = Create<CallUserConvertResource>();
  if (call) {
    call->resource(resource);
    call->amount(amount);
  }
  Send(call, std::move(onOk), std::move(onFail));
}

void CallUserController::ResolveAttribution(Ok onOk, Fail onFail) {
  auto call = Create<CallResolveAttribution>();
  // Without an AppsFlyer source the id is an empty text and the call is still sent.
  if (call) call->AppsFlyerId(_appsFlyerInfo ? _appsFlyerInfo->GetAppsFlyerId() : std::string());
  Send(call, std::move(onOk), std::move(onFail));
}

}  // namespace framework
