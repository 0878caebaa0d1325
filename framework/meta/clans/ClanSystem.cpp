/*
 * Runs clan operations against a server and keeps the local clans in step with its replies. An
 * operation tests its local rules, if it has them, against the profile in _player and the registry
 * _clans; a refusal reaches the callback before the method returns. Otherwise Send issues the
 * call. Its success handler runs RefreshWarehouses before looking up a clan, since that brings the
 * reply's records into the registry. Cache then notes whether the clan came in full, which lets
 * GetClan skip a call. Local and remote failures of an operation share one handler, so they are
 * reported and answered alike.
 */
#include "framework/meta/clans/ClanSystem.h"

#include <algorithm>

#include "framework/meta/characters/Character.h"
#include "framework/kernel/boot/GameSettings.h"
#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/data/IAnalyticsProvider.h"
#include "framework/kernel/data/ICharacterLevels.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserModel.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/engine/SendCall.h"

namespace framework {

namespace {

const std::vector<std::string> CATEGORIES = {"Clan", "Operations"};

// The enumeration's own name, or its number.
std::string ErrorName(EClanOperationError error) {
  // A code outside the enumeration has no name, so 42 becomes "42" and still shows in the failure
  // message.
  if (const std::string_view* name = platform::serial::EnumToName(error)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(error));
}

// The player's own refusals: the rules of creation and joining, and permissions.
bool IsRuleRefusal(EClanOperationError error) {
  // Covers InvalidName (1701) to ExitDelayNotExpired (1706), and NotEnoughPermissions (1708).
  // NotInClan is 1707 and falls in the gap, so it keeps full severity, as do NoClanFound (1709)
  // and MemberLimitReached (1710).
  const auto code = static_cast<int32_t>(error);
  return (code >= 1701 && code <= 1706) || code == 1708;
}
bool IsPermissionRefusal(EClanOperationError error) { return error == EClanOperationError::NotEnoughPermissions; }
// For operations whose failures are all reported as errors: the quiet severity passed along with
// it has no effect.
bool Never(EClanOperationError) { return false; }

constexpr auto DEBUG = static_cast<int32_t>(ErrorEvent::ESeverity::Debug);
constexpr auto WARNING = static_cast<int32_t>(ErrorEvent::ESeverity::Warning);
constexpr auto ERROR = static_cast<int32_t>(ErrorEvent::ESeverity::Error);

// A profile without a clan may hold an empty id or the word "none"; both have to be ruled out
// before the id is looked up.
bool NoClan(const std::string& clanId) { return clanId.empty() || clanId == "none"; }

}  // namespace

// Gathers the services and hands out a ready system. Those taken with TryResolve may be missing:
// without settings the cache uses a fixed lifetime, without a bus or analytics nothing is
// announced or reported, and without character levels characterLevel stays empty. The code relies
// on the others being there.
std::shared_ptr<ClanSystem> ClanSystem::Create(platform::di::Container& container) {
  auto system = std::make_shared<ClanSystem>();
  system->_player = container.Resolve<UserModel>();
  system->_dynamicData = container.Resolve<IGameDynamicModel>();
  system->_gameData = container.Resolve<IGameStaticModel>();
  system->_gameSettings = container.TryResolve<GameSettings>();
  system->_serverTime = container.Resolve<ServerTimeController>();
  system->_timeProvider = container.Resolve<ITimeProvider>();
  system->_clans = container.Resolve<IWarehouse<IClan>>();
  system->_clanFactory = container.Resolve<ClanFactory>();
  system->_calls = container.Resolve<CallFactory>();
  system->_bus = container.TryResolve<IMessageBusGlobalSubscriber>();
  system->_analytics = container.TryResolve<IAnalyticsProvider>();
  if (auto characters = container.TryResolve<ICharacterLevels>()) {
    // The lambda holds its own shared pointer, so the character levels stay alive as long as this
    // function is set.
    system->characterLevel = [characters](const std::string& id) { return characters->CharacterLevel(id); };
  }
  // The results are dropped, as only the making counts. An operation with a new call type needs
  // its factory resolved here as well.
  container.Resolve<CallCreateClan::Factory>();
  container.Resolve<CallFindClan::Factory>();
  container.Resolve<CallFindClanSuggestions::Factory>();
  container.Resolve<CallGetClanInfo::Factory>();
  container.Resolve<CallJoinClan::Factory>();
  container.Resolve<CallKickPlayerFromClan::Factory>();
  container.Resolve<CallLeaveClan::Factory>();
  container.Resolve<CallUpdateClanDetails::Factory>();
  // Comes last because the cache is built from the settings and the time provider gathered above.
  system->Initialize();
  return system;
}

void ClanSystem::Initialize() {
  // 60 is the lifetime when no settings are bound. Running this again would replace the cache and
  // forget which clans were complete.
  const int32_t lifetime = _gameSettings ? _gameSettings->CLANS_CACHE_EXPIRATION_TIME : 60;
  _cache = std::make_unique<ExpirablePartialUniqueList<std::shared_ptr<IClan>>>(*_timeProvider, lifetime);
}

// Ties an operation to SendCall: setup fills in the parameters, onOk gets the finished call, and
// the wrapper turns the numeric code into the clan error. The enumeration is based on int32_t, so
// a code without an enumerator survives the cast and reaches the callback unchanged. Setup lambdas
// that capture locals by reference have to run before this returns, while the reply handlers copy
// what they need.
template <class C, class Setup, class Ok, class Fail>
bool ClanSystem::Send(Setup&& setup, Ok onOk, Fail onFail) {
  return SendCall<C>(*_calls, std::forward<Setup>(setup), std::move(onOk),
              [onFail = std::move(onFail)](int32_t errorCode) mutable {
                onFail(static_cast<EClanOperationError>(errorCode));
              });
}

// ---- rules ----

std::string ClanSystem::ProfileClanId() const { return _player->clanId; }

bool ClanSystem::IsMember() const {
  // Profile and registry must agree: a clan id in the profile is not enough while that clan is
  // unregistered or its record does not list the player.
  if (NoClan(ProfileClanId())) return false;
  return IsMember(_player->id_user, ProfileClanId());
}

bool ClanSystem::IsMember(const std::string& memberId, const std::string& clanId) const {
  // Answers from local data alone. An unregistered clan gives false, and so does one known only
  // from a list that came without its members.
  const auto clan = _clans->Find(clanId);
  if (!clan) return false;
  for (const auto& member : clan->Members())
    if (member && member->Id() == memberId) return true;
  return false;
}

bool ClanSystem::IsLeader() const {
  if (!IsMember()) return false;
  const auto clan = _clans->Find(ProfileClanId());
  if (!clan) return false;
  // The leader is an entity that may be absent; the player then does not count as leader.
  const auto leader = clan->Leader();
  return leader && leader->Id() == _player->id_user;
}

bool ClanSystem::IsLeader(const std::string& memberId, const std::string& clanId) const {
  if (!IsMember(memberId, clanId)) return false;
  // IsMember has just found the clan under this id, so the lookup does not come back null here.
  return _clans->Find(clanId)->LeaderId() == memberId;
}

EClanOperationError ClanSystem::LeadershipRefusal() const {
  // Membership is tested first so that a player outside a clan is told NotInClan rather than
  // NotEnoughPermissions.
  if (!IsMember()) return EClanOperationError::NotInClan;
  if (!IsLeader()) return EClanOperationError::NotEnoughPermissions;
  return EClanOperationError::None;
}

bool ClanSystem::CanKickPlayers() const { return IsMember() && IsLeader(); }
// Looks at the player only. Whether a given clan has room is left to the server, which can answer
// MemberLimitReached.
bool ClanSystem::CanJoin() const { return !IsMember() && CalculateRemainigTimeToJoin() <= 0; }
// The same three conditions that Create tests one by one, where each needs its own error.
bool ClanSystem::CanCreate() const { return !IsMember() && HasResourcesToCreate() && HasLevelToCreate(); }

bool ClanSystem::HasResourcesToCreate() const {
  const auto configuration = _gameData->GetConfiguration();
  // Without a configuration or a named resource, creation is free and the amount is not looked at.
  if (!configuration || configuration->clan_creation_resource.empty()) return true;
  const auto found = _player->resources.find(configuration->clan_creation_resource);
  // A resource without an entry counts as 0. The limit is inclusive: at a cost of 100, a balance
  // of 100 passes and 99 does not.
  const int32_t amount = found == _player->resources.end() ? 0 : found->second.Value();
  return amount >= configuration->clan_creation_resource_amount;
}

bool ClanSystem::HasLevelToCreate() const {
  const auto configuration = _gameData->GetConfiguration();
  const int32_t minLevel = configuration ? configuration->clan_creation_min_level : 0;
  const std::optional<int32_t> level =
      characterLevel ? characterLevel("MAIN_PLAYER-" + _player->id_user) : std::nullopt;
  // An unknown level refuses creation even when the minimum is 0, since the optional must hold a
  // value before it is compared.
  return level && *level >= minLevel;
}

// The two waits run side by side and the later deadline decides. With 24 hours after leaving and
// 48 after expulsion, a player who left 10 hours ago and was expelled 44 hours ago has 14 and 4
// hours left, so the result is 14 * 3600 = 50400. A date of 0 lies so far back that its remainder
// is negative and drops out.
int32_t ClanSystem::CalculateRemainigTimeToJoin() const {
  const auto configuration = _gameData->GetConfiguration();
  // The hours are held in 64 bits so that the products and sums below are computed in that width.
  const int64_t joinHours = configuration ? configuration->clan_join_min_hours : 0;
  const int64_t expelHours = configuration ? configuration->clan_expel_min_hours : 0;
  const int64_t now = _serverTime->GetServerTimestamp();
  const int64_t leaveLeft = _player->clanLeaveDate + joinHours * 3600 - now;
  const int64_t expelLeft = _player->clanExpelDate + expelHours * 3600 - now;
  if (leaveLeft <= 0 && expelLeft <= 0) return 0;
  // The cap keeps a very long wait from wrapping to a negative number, which CanJoin would read as
  // no wait at all.
  return static_cast<int32_t>(std::min<int64_t>(std::max(leaveLeft, expelLeft), INT32_MAX));
}

// ---- registry and cache ----

void ClanSystem::RefreshWarehouses() {
  // The records are reached through a second interface of the dynamic model; a model without it
  // leaves the registry as it is.
  auto* container = dynamic_cast<IClansContainer*>(_dynamicData.get());
  if (!container) return;
  // The loop only adds and re-associates, so a clan gone from the dynamic data stays registered.
  // Keeping one entity per id matters: callers hold on to it, and the cache looks its entries up
  // by that pointer.
  for (const std::string& id : container->Clans()) {
    const auto record = container->GetClan(id);
    if (!record) continue;
    if (const auto registered = _clans->Find(id)) {
      // The reply made a new record: the entity reads that one from now on.
      registered->AssociateWith(record);
      continue;
    }
    auto clan = _clanFactory->Create();
    // Done before registering, so that a clan found in the registry already has its record.
    clan->AssociateWith(record);
    _clans->Register(id, std::move(clan));
  }
  _clans->ResolveFailed();
}

// Notes that a clan was just received, and whether in full. The entry is added before it is
// marked. Null is ignored, so callers can pass the result of a lookup directly. The latest mark
// wins: partial replaces complete and the other way round.
void ClanSystem::Cache(const std::shared_ptr<IClan>& clan, bool complete) {
  if (!clan || !_cache) return;
  if (!_cache->Contains(clan)) _cache->Add(clan);
  _cache->SetAsUpdated(clan);
  if (complete)
    _cache->SetAsComplete(clan);
  else
    _cache->SetAsPartial(clan);
}

bool ClanSystem::IsCachedComplete(const std::shared_ptr<IClan>& clan) const {
  // Contains is asked before expiry and completeness, so those are read only for a clan the cache
  // holds. Null gives false, which sends GetClan to the server for an unregistered id.
  return clan && _cache && _cache->Contains(clan) && !_cache->IsExpired(clan) && _cache->IsComplete(clan);
}

// Call it after RefreshWarehouses, or ids that are new in this reply are skipped as unregistered.
// The result keeps the order of the ids; no list at all gives an empty result.
std::vector<std::shared_ptr<IClan>> ClanSystem::CacheListed(const std::optional<std::vector<std::string>>& ids) {
  std::vector<std::shared_ptr<IClan>> clans;
  if (!ids) return clans;
  for (const std::string& id : *ids) {
    auto clan = _clans->Find(id);
    if (!clan) continue;
    // Marks the clan partial even if it was fetched in full before, so the next GetClan for it
    // asks the server again.
    Cache(clan, false);
    clans.push_back(std::move(clan));
  }
  return clans;
}

// ---- analytics ----

void ClanSystem::SendSuccess(const std::string& name, std::map<std::string, std::string> parameters) const {
  if (_analytics) _analytics->SendEvent(std::make_shared<DesignEvent>(name, std::move(parameters), CATEGORIES));
}

// quiet picks the errors to report at quietSeverity; the rest go out as Error. In Join,
// ExitDelayNotExpired passes IsRuleRefusal and becomes a Warning, while NoClanFound stays an
// Error.
void ClanSystem::SendFailure(const std::string& name, const std::string& message, EClanOperationError error,
                             bool (*quiet)(EClanOperationError), int32_t quietSeverity) const {
  if (!_analytics) return;
  const auto severity = static_cast<ErrorEvent::ESeverity>(quiet(error) ? quietSeverity : ERROR);
  _analytics->SendEvent(std::make_shared<ErrorEvent>(name, severity, message + ErrorName(error)));
}

// ---- operations ----

bool ClanSystem::Create(const std::string& name, const std::string& description, const ClanVisuals& visuals,
                        ClanReply onServerReply) {
  // Serves the local refusals below as well as a failed call. The callback is copied in because a
  // failed call may run this after Create has returned.
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_CREATION_FAILED", "Failed to create clan with error ", error, IsRuleRefusal, DEBUG);
    if (onServerReply) onServerReply(nullptr, error);
  };
  EClanOperationError local = EClanOperationError::None;
  // The first broken rule wins: a member who also lacks the resources is told AlreadyInClan.
  if (IsMember())
    local = EClanOperationError::AlreadyInClan;
  else if (!HasResourcesToCreate())
    local = EClanOperationError::NotEnoughResources;
  else if (!HasLevelToCreate())
    local = EClanOperationError::NotEnoughLevel;
  if (local != EClanOperationError::None) {
    fail(local);
    return false;
  }
  // The id is made on this side, so the success handler knows what to look up. User u1 at server
  // time 1750000000 gets CLAN_u1_1750000000.
  const std::string clanId = "CLAN_" + _player->id_user + "_" + std::to_string(_serverTime->GetServerTimestamp());
  return Send<CallCreateClan>(
      [&](CallCreateClan& call) {
        call.ClanId(clanId);
        call.ClanName(name);
        call.ClanDescription(description);
        call.ClanVisuals(visuals);
      },
      [this, clanId, name, onServerReply](CallCreateClan&) {
        // Until this has run, the new record is not in the registry and the lookup below would
        // miss it.
        RefreshWarehouses();
        auto clan = _clans->Find(clanId);
        Cache(clan, true);
        SendSuccess("CLAN_CREATION", {{"name", name}});
        const auto configuration = _gameData->GetConfiguration();
        // Only reports the cost; nothing in this handler takes it from the player's resources.
        if (_analytics && configuration && configuration->clan_creation_resource_amount > 0)
          _analytics->SendEvent(std::make_shared<ResourceEvent>(
              ResourceEvent::EType::Substraction, "Clan Operations", "Creation",
              static_cast<float>(configuration->clan_creation_resource_amount), configuration->clan_creation_resource));
        if (onServerReply) onServerReply(clan, EClanOperationError::None);
      },
      fail);
}

// Has no local rule and goes straight to the call. The reply's clanIds say which clans matched,
// while their records come in through the dynamic data; CacheListed brings the two together.
bool ClanSystem::Find(const std::string& fuzzyName, ClansReply onServerReply) {
  Send<CallFindClan>([&](CallFindClan& call) { call.FuzzyName(fuzzyName); },
                     [this, fuzzyName, onServerReply](CallFindClan& done) {
                       RefreshWarehouses();
                       auto clans = CacheListed(done.clanIds);
                       SendSuccess("CLAN_FIND", {{"name", fuzzyName}});
                       if (onServerReply) onServerReply(std::move(clans), EClanOperationError::None);
                     },
                     [this, onServerReply](EClanOperationError error) {
                       SendFailure("CLAN_FIND_FAILED", "Failed to find clan with error ", error, Never, ERROR);
                       if (onServerReply) onServerReply({}, error);
                     });
  return true;
}

bool ClanSystem::FindSuggestions(ClansReply onServerReply) {
  // Works as Find does, but there is no parameter to set. A reply without ids is a success with an
  // empty list.
  Send<CallFindClanSuggestions>([](CallFindClanSuggestions&) {},
                                [this, onServerReply](CallFindClanSuggestions& done) {
                                  RefreshWarehouses();
                                  auto clans = CacheListed(done.clanIds);
                                  SendSuccess("CLAN_FIND_SUGGESTIONS");
                                  if (onServerReply) onServerReply(std::move(clans), EClanOperationError::None);
                                },
                                [this, onServerReply](EClanOperationError error) {
                                  SendFailure("CLAN_FIND_SUGGESTIONS_FAILED",
                                              "Failed to find clan suggestions with error ", error, Never, ERROR);
                                  if (onServerReply) onServerReply({}, error);
                                });
  return true;
}

bool ClanSystem::GetClan(const std::string& clanId, ClanReply onServerReply) {
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_GET_INFO_FAILED", "Failed to get info of a clan with error ", error, Never, ERROR);
    if (onServerReply) onServerReply(nullptr, error);
  };
  // On this path the callback runs before GetClan returns, so a caller must have its own state
  // ready beforehand.
  if (auto known = _clans->Find(clanId); IsCachedComplete(known)) {
    SendSuccess("CLAN_GET_INFO", {{"clanId", clanId}});
    if (onServerReply) onServerReply(known, EClanOperationError::None);
    return true;
  }
  Send<CallGetClanInfo>([&](CallGetClanInfo& call) { call.ClanId(clanId); },
                        [this, clanId, onServerReply, fail](CallGetClanInfo&) {
                          RefreshWarehouses();
                          auto clan = _clans->Find(clanId);
                          // A successful reply can still leave the id unregistered; that is then
                          // reported and answered as a failure.
                          if (!clan) return fail(EClanOperationError::NoClanFound);
                          Cache(clan, true);
                          SendSuccess("CLAN_GET_INFO", {{"clanId", clanId}});
                          if (onServerReply) onServerReply(clan, EClanOperationError::None);
                        },
                        fail);
  return true;
}

bool ClanSystem::Join(const std::string& clanId, ClanReply onServerReply) {
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_JOIN_FAILED", "Failed to join a clan with error ", error, IsRuleRefusal, WARNING);
    if (onServerReply) onServerReply(nullptr, error);
  };
  if (IsMember()) {
    fail(EClanOperationError::AlreadyInClan);
    return false;
  }
  // Tested apart from membership, although CanJoin covers both, so that each refusal has its own
  // error.
  if (CalculateRemainigTimeToJoin() > 0) {
    fail(EClanOperationError::ExitDelayNotExpired);
    return false;
  }
  return Send<CallJoinClan>([&](CallJoinClan& call) { call.ClanId(clanId); },
                     [this, clanId, onServerReply, fail](CallJoinClan&) {
                       RefreshWarehouses();
                       auto clan = _clans->Find(clanId);
                       if (!clan) return fail(EClanOperationError::NoClanFound);
                       Cache(clan, true);
                       // Sent after the refresh and the caching, so a listener that looks up the
                       // clan gets its current record.
                       if (_bus) _bus->Notify(ClanMemberJoinEvent(clanId));
                       SendSuccess("CLAN_JOIN", {{"clanId", clanId}});
                       if (onServerReply) onServerReply(clan, EClanOperationError::None);
                     },
                     fail);
}

bool ClanSystem::Leave(const std::string& clanId, Reply onServerReply) {
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_LEAVE_FAILED", "Failed to leave clan with error ", error, Never, ERROR);
    if (onServerReply) onServerReply(error);
  };
  // Membership is the only local condition; a leader is not held back here.
  if (!IsMember()) {
    fail(EClanOperationError::NotInClan);
    return false;
  }
  return Send<CallLeaveClan>([&](CallLeaveClan& call) { call.ClanId(clanId); },
                      [this, clanId, onServerReply](CallLeaveClan&) {
                        RefreshWarehouses();
                        // As in Join, listeners are told once the registry has been refreshed, and
                        // before the caller's callback runs.
                        if (_bus) _bus->Notify(ClanMemberLeaveEvent(clanId));
                        SendSuccess("CLAN_LEAVE", {{"clanId", clanId}});
                        if (onServerReply) onServerReply(EClanOperationError::None);
                      },
                      fail);
}

bool ClanSystem::KickPlayer(const std::string& clanId, const std::string& userId, Reply onServerReply) {
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_KICK_PLAYER_FAILED", "Failed to kick player from a clan with error ", error,
                IsPermissionRefusal, WARNING);
    if (onServerReply) onServerReply(error);
  };
  if (const EClanOperationError local = LeadershipRefusal(); local != EClanOperationError::None) {
    fail(local);
    return false;
  }
  return Send<CallKickPlayerFromClan>(
      [&](CallKickPlayerFromClan& call) {
        call.ClanId(clanId);
        call.MemberId(userId);
      },
      [this, clanId, userId, onServerReply](CallKickPlayerFromClan&) {
        RefreshWarehouses();
        // Counts as a full fetch, so a GetClan right after the kick is answered from the cache.
        Cache(_clans->Find(clanId), true);
        SendSuccess("CLAN_KICK_PLAYER", {{"clanId", clanId}, {"userId", userId}});
        if (onServerReply) onServerReply(EClanOperationError::None);
      },
      fail);
}

bool ClanSystem::UpdateDetails(const std::string& description, const std::optional<ClanVisuals>& visuals,
                               ClanReply onServerReply) {
  auto fail = [this, onServerReply](EClanOperationError error) {
    SendFailure("CLAN_UPDATE_DETAILS_FAILED", "Failed to update clan details with error ", error, Never, ERROR);
    if (onServerReply) onServerReply(nullptr, error);
  };
  if (const EClanOperationError local = LeadershipRefusal(); local != EClanOperationError::None) {
    fail(local);
    return false;
  }
  return Send<CallUpdateClanDetails>(
      [&](CallUpdateClanDetails& call) {
        // Since an empty text means unchanged, a description cannot be cleared this way.
        if (!description.empty()) call.Description(description);
        if (visuals) call.Visuals(*visuals);
      },
      [this, onServerReply](CallUpdateClanDetails&) {
        RefreshWarehouses();
        // The call is given no clan id, so the clan is the one in the profile at the time the
        // reply arrives.
        auto clan = _clans->Find(ProfileClanId());
        Cache(clan, true);
        SendSuccess("CLAN_UPDATE_DETAILS");
        if (onServerReply) onServerReply(clan, EClanOperationError::None);
      },
      fail);
}

bool ClanSystem::UpdateDescription(const std::string& description, ClanReply onServerReply) {
  return UpdateDetails(description, std::nullopt, std::move(onServerReply));
}

bool ClanSystem::UpdateVisuals(const ClanVisuals& visuals, ClanReply onServerReply) {
  // The empty description is what keeps the text out of this call.
  return UpdateDetails(std::string(), visuals, std::move(onServerReply));
}

std::string ClanSystem::FromErrorToString(EClanOperationError error) {
  // With no default label, a compiler that checks switches can point out an enumerator left
  // without a text. Values outside the enumeration fall through to the last return.
  switch (error) {
    case EClanOperationError::ServerException: return "SERVER_EXCEPTION";
    case EClanOperationError::None: return "NONE";
    case EClanOperationError::InvalidName: return "INVALID_NAME";
    case EClanOperationError::NameAlreadyInUse: return "NAME_ALREADY_IN_USE";
    case EClanOperationError::NotEnoughLevel: return "NOT_ENOUGH_LEVEL";
    case EClanOperationError::NotEnoughResources: return "NOT_ENOUGH_RESOURCES";
    case EClanOperationError::AlreadyInClan: return "ALREADY_IN_CLAN";
    case EClanOperationError::ExitDelayNotExpired: return "EXIT_DELAY_NOT_EXPIRED";
    case EClanOperationError::NotInClan: return "NOT_IN_CLAN";
    case EClanOperationError::NotEnoughPermissions: return "NOT_ENOUGH_PERMISSIONS";
    case EClanOperationError::NoClanFound: return "NO_CLAN_FOUND";
    case EClanOperationError::MemberLimitReached: return "MEMBER_LIMIT_REACHED";
    case EClanOperationError::ServerUnknownError: return "SERVER_UNKOWN_ERROR";
  }
  return "UNKNOWN_ERROR";
}

}  // namespace framework
