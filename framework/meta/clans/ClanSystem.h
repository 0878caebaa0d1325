#pragma once
// Clans, kept on the server: create, find, suggestions, details, join, leave, kick and
// update. Each operation checks the local rules first (membership, creation cost and
// level, the wait after leaving or being expelled, leadership), then sends its call;
// replies bring the clan records into the dynamic data, from which the clan registry is
// rebuilt. A cache remembers which clans were fetched in full, and for how long that
// holds. Every operation calls its callback exactly once and reports to analytics.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kernel/bus/Handler.h"
#include "framework/kernel/collections/ExpirablePartialUniqueList.h"
#include "framework/meta/clans/Clan.h"
#include "framework/meta/clans/ClanCalls.h"
#include "platform/di/Container.h"
#include "platform/serial/EnumNames.h"

namespace framework {

class CallFactory;
class IAnalyticsProvider;
class IGameDynamicModel;
class IGameStaticModel;
class IMessageBusGlobalSubscriber;
class ServerTimeController;
struct GameSettings;
class UserModel;

enum class EClanOperationError : int32_t {
  ServerUnknownError = -1,
  ServerException = 3,
  None = 1700,
  InvalidName = 1701,
  NameAlreadyInUse = 1702,
  NotEnoughLevel = 1703,
  NotEnoughResources = 1704,
  AlreadyInClan = 1705,
  ExitDelayNotExpired = 1706,
  NotInClan = 1707,
  NotEnoughPermissions = 1708,
  NoClanFound = 1709,
  MemberLimitReached = 1710,
};
PLATFORM_SERIAL_ENUM_NAMES(EClanOperationError, ServerUnknownError, ServerException, None, InvalidName,
                           NameAlreadyInUse, NotEnoughLevel, NotEnoughResources, AlreadyInClan, ExitDelayNotExpired,
                           NotInClan, NotEnoughPermissions, NoClanFound, MemberLimitReached)

struct ClanMemberJoinEvent : IMessageBusEvent {
  explicit ClanMemberJoinEvent(std::string clanId) : ClanId(std::move(clanId)) {}
  std::string ClanId;
};
struct ClanMemberLeaveEvent : IMessageBusEvent {
  explicit ClanMemberLeaveEvent(std::string clanId) : ClanId(std::move(clanId)) {}
  std::string ClanId;
};

class IClanSystem {
 public:
  using ClanReply = std::function<void(std::shared_ptr<IClan>, EClanOperationError)>;
  using ClansReply = std::function<void(std::vector<std::shared_ptr<IClan>>, EClanOperationError)>;
  using Reply = std::function<void(EClanOperationError)>;

  virtual ~IClanSystem() = default;
  // Each answers whether its call was sent.
  virtual bool Create(const std::string& name, const std::string& description, const ClanVisuals& visuals,
                      ClanReply onServerReply) = 0;
  virtual bool Find(const std::string& fuzzyName, ClansReply onServerReply) = 0;
  virtual bool FindSuggestions(ClansReply onServerReply) = 0;
  // A clan fetched in full within the cache's lifetime answers at once, without a call.
  virtual bool GetClan(const std::string& clanId, ClanReply onServerReply) = 0;
  virtual bool Join(const std::string& clanId, ClanReply onServerReply) = 0;
  virtual bool Leave(const std::string& clanId, Reply onServerReply) = 0;
  virtual bool KickPlayer(const std::string& clanId, const std::string& userId, Reply onServerReply) = 0;
  // The description goes only when it is not empty, the visuals only when given.
  virtual bool UpdateDetails(const std::string& description, const std::optional<ClanVisuals>& visuals,
                             ClanReply onServerReply) = 0;
  virtual bool UpdateDescription(const std::string& description, ClanReply onServerReply) = 0;
  virtual bool UpdateVisuals(const ClanVisuals& visuals, ClanReply onServerReply) = 0;
  virtual bool CanKickPlayers() const = 0;
  virtual bool IsMember() const = 0;
  virtual bool IsMember(const std::string& memberId, const std::string& clanId) const = 0;
  virtual bool IsLeader() const = 0;
  virtual bool IsLeader(const std::string& memberId, const std::string& clanId) const = 0;
  virtual bool CanJoin() const = 0;
  virtual bool CanCreate() const = 0;
  // Seconds until the player may join a clan again; 0 when it may now.
  virtual int32_t CalculateRemainigTimeToJoin() const = 0;
  // Registers every clan of the dynamic data not registered yet and re-associates the
  // registered ones with their current records.
  virtual void RefreshWarehouses() = 0;
};

// Made on first use (so contexts that bind the clan installer only for the JSON facade's
// member converter need none of its services); it takes the eight call creators, which
// registers them with the call factory.
class ClanSystem : public IClanSystem {
 public:
  using Interfaces = std::tuple<IClanSystem>;

  static std::shared_ptr<ClanSystem> Create(platform::di::Container& container);
  ClanSystem() = default;

  bool Create(const std::string& name, const std::string& description, const ClanVisuals& visuals,
              ClanReply onServerReply) override;
  bool Find(const std::string& fuzzyName, ClansReply onServerReply) override;
  bool FindSuggestions(ClansReply onServerReply) override;
  bool GetClan(const std::string& clanId, ClanReply onServerReply) override;
  bool Join(const std::string& clanId, ClanReply onServerReply) override;
  bool Leave(const std::string& clanId, Reply onServerReply) override;
  bool KickPlayer(const std::string& clanId, const std::string& userId, Reply onServerReply) override;
  bool UpdateDetails(const std::string& description, const std::optional<ClanVisuals>& visuals,
                     ClanReply onServerReply) override;
  bool UpdateDescription(const std::string& description, ClanReply onServerReply) override;
  bool UpdateVisuals(const ClanVisuals& visuals, ClanReply onServerReply) override;
  bool CanKickPlayers() const override;
  bool IsMember() const override;
  bool IsMember(const std::string& memberId, const std::string& clanId) const override;
  bool IsLeader() const override;
  bool IsLeader(const std::string& memberId, const std::string& clanId) const override;
  bool CanJoin() const override;
  bool CanCreate() const override;
  int32_t CalculateRemainigTimeToJoin() const override;
  void RefreshWarehouses() override;

  // Makes the cache; Create runs it.
  void Initialize();

  static std::string FromErrorToString(EClanOperationError error);

  // Where the level to create a clan comes from: the level of the player's main character
  // ("MAIN_PLAYER-" + user id), none without one. Read from the character registry when
  // one is bound; a host may set another.
  std::function<std::optional<int32_t>(const std::string& characterId)> characterLevel;

 private:
  template <class C, class Setup, class Ok, class Fail>
  bool Send(Setup&& setup, Ok onOk, Fail onFail);

  // Kicking and updating: a member and the leader, else the first refusal.
  EClanOperationError LeadershipRefusal() const;
  bool HasResourcesToCreate() const;
  bool HasLevelToCreate() const;
  std::string ProfileClanId() const;
  void Cache(const std::shared_ptr<IClan>& clan, bool complete);
  bool IsCachedComplete(const std::shared_ptr<IClan>& clan) const;
  std::vector<std::shared_ptr<IClan>> CacheListed(const std::optional<std::vector<std::string>>& ids);
  void SendSuccess(const std::string& name, std::map<std::string, std::string> parameters = {}) const;
  void SendFailure(const std::string& name, const std::string& message, EClanOperationError error,
                   bool (*quiet)(EClanOperationError), int32_t quietSeverity) const;

  std::shared_ptr<UserModel> _player;
  std::shared_ptr<IGameDynamicModel> _dynamicData;
  std::shared_ptr<IGameStaticModel> _gameData;
  std::shared_ptr<const GameSettings> _gameSettings;
  std::shared_ptr<ServerTimeController> _serverTime;
  std::shared_ptr<ITimeProvider> _timeProvider;
  std::shared_ptr<IWarehouse<IClan>> _clans;
  std::shared_ptr<ClanFactory> _clanFactory;
  std::shared_ptr<CallFactory> _calls;
  std::shared_ptr<IMessageBusGlobalSubscriber> _bus;
  std::shared_ptr<IAnalyticsProvider> _analytics;
  std::unique_ptr<ExpirablePartialUniqueList<std::shared_ptr<IClan>>> _cache;
};

}  // namespace framework
