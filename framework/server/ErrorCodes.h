/*
 * Expands a single list of name and value pairs three times: into the constants of ErrorCodes,
 * into a count that sizes an array, and into the rows from which ErrorCodesInverse makes its
 * lookup table. The first lookup triggers Build, which filters, sorts and merges the rows; later
 * lookups share the finished table and search it by halving. GetStringFromCode goes through Find,
 * and Find through Entries, so a caller has nothing to prepare. A pair added to a family block
 * reaches all three expansions.
 */
#pragma once
// The shared table of server result codes, one named constant per code, and its inverse
// from code to name for telemetry. The values are part of the protocol with the game
// server. Header-only, so libraries that must not link the server layer can use it.
//
// One list makes both: each family is an X-macro block of (name, value) pairs. The table
// keeps its families in order; the inverse holds every code except NotImplemented and
// ProxyError, and where two names share a value the later one names it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// clang-format off
// Results and general
#define FRAMEWORK_ERROR_CODES_GENERAL(X) \
  X(None, 99) \
  X(NotImplemented, -1) \
  X(ResultFatalError, 0) \
  X(ResultOK, 1) \
  X(ResultCallError, 2) \
  X(UnexpectedException, 3) \
  X(ConnectionError, 4) \
  X(ErrorDownloadingGameData, 5) \
  X(UserBanned, 6) \
  X(ProxyError, 7) \
  X(BadSign, 10) \
  X(BadParameters, 11) \
  X(ClientVersionRequireUpdate, 12) \
  X(ServerUnderMaintenance, 13)

// Sessions
#define FRAMEWORK_ERROR_CODES_SESSIONS(X) \
  X(ResultSessionNotFound, 100) \
  X(ResultSessionAnotherDevice, 101)

// Buildings (200-250): the outcome codes of the buildings rules kernel's operation records.
#define FRAMEWORK_ERROR_CODES_BUILDINGS(X) \
  X(BuildingsNone, 200) \
  X(BuildingsNoResources, 201) \
  X(BuildingsInvalidOperation, 202) \
  X(BuildingsInvalidDefinition, 203) \
  X(BuildingsMainBuildingMissing, 204) \
  X(BuildingsInvalidMainBuildingLevel, 205) \
  X(BuildingsMaxQuantityReached, 206) \
  X(BuildingsMaxLevelReached, 207) \
  X(BuildingsInvalidTemplateId, 211) \
  X(BuildingsNoProduction, 212) \
  X(BuildingsInvalidInstanceId, 213) \
  X(BuildingsInvalidId, 214) \
  X(BuildingUsedId, 215) \
  X(BuildingStateInvalid, 216) \
  X(BuildingsWorkerNotAvailable, 217) \
  X(BuildingsMaxWorkersUsed, 218) \
  X(BuildingsInvalidTime, 250)

// Items and skills
#define FRAMEWORK_ERROR_CODES_ITEMS(X) \
  X(ItemsNone, 300) \
  X(ItemsNotStackable, 301) \
  X(ItemsInvalidOperation, 302) \
  X(ItemsNoQuantity, 304) \
  X(ItemsUnknownError, 310) \
  X(ItemsInvalidTemplateId, 311) \
  X(ItemsInvalidInstanceId, 313) \
  X(ItemsInvalidTime, 350) \
  X(ItemsCraftingInsufficientItems, 351) \
  X(ItemsSourceItemNotFound, 352) \
  X(ItemsCraftingNotEnoughResources, 353) \
  X(ItemsNotUpgradable, 354) \
  X(SkillsNone, 355) \
  X(SkillsNotUpgradable, 356) \
  X(SkillsSourceItemNotFound, 357) \
  X(SkillResourceNoQuantity, 358)

// User loading
#define FRAMEWORK_ERROR_CODES_USER_LOADING(X) \
  X(UnableToLoadUser, 400)

// Inventory
#define FRAMEWORK_ERROR_CODES_INVENTORY(X) \
  X(InventoryNone, 500) \
  X(InventoryInvalidItem, 501) \
  X(InventoryFull, 507) \
  X(InventoryInvalidTemplateId, 511) \
  X(InventoryInvalidSlot, 512) \
  X(InventoryInvalidInstanceId, 513) \
  X(InventoryInvalidTime, 550)

// Characters
#define FRAMEWORK_ERROR_CODES_CHARACTERS(X) \
  X(CharacterNone, 600) \
  X(CharacterNoResources, 601) \
  X(CharacterNoFragments, 602) \
  X(CharacterInvalidDefinition, 603) \
  X(CharacterMaxLevelNeeded, 605) \
  X(CharacterMaxRarityReached, 607) \
  X(CharacterUnknownError, 610) \
  X(CharacterInvalidTemplateId, 611) \
  X(CharacterInvalidInstanceId, 613) \
  X(CharacterInvalidTime, 650)

// Gacha and spins
#define FRAMEWORK_ERROR_CODES_GACHA(X) \
  X(GachaNotFound, 700) \
  X(GachaConfigurationNotFound, 701) \
  X(SpinsConfigurationNotFound, 702) \
  X(SpinNotFound, 703) \
  X(SpinNotEnoughResources, 704) \
  X(SpinNotActive, 705) \
  X(SpinInvalidDate, 706)

// Purchases
#define FRAMEWORK_ERROR_CODES_PURCHASES(X) \
  X(InAppNotFound, 800) \
  X(InGameNotFound, 801) \
  X(InGameInsufficientResources, 802)

// User
#define FRAMEWORK_ERROR_CODES_USER(X) \
  X(UsedOrInvalidNick, 900) \
  X(UserAlreadyHasNick, 901) \
  X(UserUnknownResource, 902) \
  X(UserResourcePremiumNotFound, 903) \
  X(UserFillWarehouseInsufficientPremium, 904) \
  X(UserFillAlreadyMax, 905)

// Event telemetry
#define FRAMEWORK_ERROR_CODES_TELEMETRY(X) \
  X(ResultBIErrorCreatePlayerError, 1000)

// Quests
#define FRAMEWORK_ERROR_CODES_QUESTS(X) \
  X(QuestsNotFound, 1100) \
  X(QuestsNotComplete, 1101) \
  X(QuestsUnableToClaimUnknown, 1102) \
  X(QuestsAlreadyClaimed, 1103)

// Inbox
#define FRAMEWORK_ERROR_CODES_INBOX(X) \
  X(InBoxOk, 1200) \
  X(InBoxMessageNotFound, 1201) \
  X(InBoxMessageHasNoRewards, 1202)

// Sales
#define FRAMEWORK_ERROR_CODES_SALES(X) \
  X(SaleTierNotFound, 1301) \
  X(SaleNotFound, 1302) \
  X(SaleIndexInvalid, 1303)

// Incremental sales
#define FRAMEWORK_ERROR_CODES_INCREMENTAL_SALES(X) \
  X(IncrementalSaleNotFound, 1401) \
  X(IncrementalSaleNotEnoughtResources, 1402) \
  X(IncrementalSalePurchaseLimitReached, 1403)

// Friends
#define FRAMEWORK_ERROR_CODES_FRIENDS(X) \
  X(FriendsInvalidUser, 1500) \
  X(FriendsMaxFriendsReached, 1501) \
  X(FriendsUserAlreadyFriend, 1502) \
  X(FriendsUserAlreadyPending, 1503) \
  X(FriendsUserNotPending, 1504) \
  X(FriendsOtherMaxFriendsReached, 1505) \
  X(FriendsNotFriends, 1506) \
  X(FriendsTodayMaxFriendsReached, 1507)

// Combat log
#define FRAMEWORK_ERROR_CODES_COMBAT_LOG(X) \
  X(CombatLogNone, 1600) \
  X(CombatLogInvalidRevengeId, 1601) \
  X(CombatLogCombatCannotBeAvenged, 1602) \
  X(CombatLogRevengeInvalidOpponent, 1603)

// Clans
#define FRAMEWORK_ERROR_CODES_CLANS(X) \
  X(ClanNone, 1700) \
  X(ClanCreateInvalidName, 1701) \
  X(ClanCreateNameAlreadyUsed, 1702) \
  X(ClanCreateNotEnoughLevel, 1703) \
  X(ClanCreateNotEnoughResources, 1704) \
  X(ClanUserAlreadyBelongsToAClan, 1705) \
  X(ClanUserMustWaitAfterJoinOrBeExpelled, 1706) \
  X(ClanNotInClan, 1707) \
  X(ClanNotEnoughtPermissions, 1708) \
  X(ClanDoesNotExists, 1709) \
  X(ClanJoinMemberLimitReached, 1710)

// Chests
#define FRAMEWORK_ERROR_CODES_CHESTS(X) \
  X(ChestsNone, 1800) \
  X(ChestsNotEnoughResources, 1801) \
  X(ChestsInvalidTemplateId, 1811) \
  X(ChestsInvalidInstanceId, 1813) \
  X(ChestsInvalidState, 1816) \
  X(ChestsInvalidTime, 1850)

// Social-network link
#define FRAMEWORK_ERROR_CODES_SOCIAL_LINK(X) \
  X(SocialNetworkLinkNone, 1900) \
  X(SocialNetworkLinkAlreadyExists, 1901) \
  X(SocialNetworkLinkDoesNotExist, 1902)

// Skins
#define FRAMEWORK_ERROR_CODES_SKINS(X) \
  X(SkinNone, 2000) \
  X(SkinInvalidOperation, 2002) \
  X(SkinInvalidTemplateId, 2011) \
  X(SkinInvalidTime, 2050)

// Flash sales
#define FRAMEWORK_ERROR_CODES_FLASH_SALES(X) \
  X(FlashSalesNone, 2100) \
  X(FlashSalesInvalidId, 2101) \
  X(FlashSalesInvalidStaticId, 2102)

// Tarvix
#define FRAMEWORK_ERROR_CODES_TARVIX(X) \
  X(TarvixInvalidCampaignId, 2201)

// Vessik
#define FRAMEWORK_ERROR_CODES_VESSIK(X) \
  X(VessikLevelNotFound, 10000) \
  X(VessikNotEnoughEnergy, 10001) \
  X(VessikLevelNotStarted, 10002) \
  X(VessikInvalidCharacterCount, 10003) \
  X(VessikArenaTooManyCharacters, 10100) \
  X(VessikArenaInvalidCharacter, 10101) \
  X(VessikFatalMainCharacterNotFound, 10102) \
  X(VessikArenaTooSoonToRefresh, 10103) \
  X(VessikArenaRivalNotFound, 10104) \
  X(VessikArenaRivalAlreadyDefeated, 10105) \
  X(VessikArenaRivalVengeanceAlreadyDone, 10106) \
  X(VessikArenaNotEnougTickets, 10107) \
  X(VessikArenaNotPrepared, 10108) \
  X(VessikMerchantAlreadyBought, 10200) \
  X(VessikMerchantInsufficientResoruces, 10201) \
  X(VessikMerchantNotFound, 10202) \
  X(VessikDynamicMerchantNotFound, 10203) \
  X(VessikMerchantItemNotFound, 10204) \
  X(VessikUnableToProcessItemType, 10205) \
  X(VsesikItemTypeProcessorFailed, 10206) \
  X(VessikBossesOk, 10300) \
  X(VessikBossesInsufficentResources, 10301) \
  X(VessikBossesInvalidBoss, 10302) \
  X(VessikBossesAlreadyInvoked, 10303) \
  X(VessikExplorerNone, 10400) \
  X(VessikExplorerAlreadySended, 10401) \
  X(VessikExplorerInsufficentResources, 10402) \
  X(VessikExplorerInvalidTime, 10403) \
  X(VessikExplorerInvalidWatchVideo, 10404) \
  X(VessikExplorerMaxLevelReached, 10405) \
  X(VessikExplorerMaxVideosReached, 10406)

// Grubbins
#define FRAMEWORK_ERROR_CODES_GRUBBINS(X) \
  X(GrubbinsRoomNone, 20000) \
  X(GrubbinsRoomInvalidOperation, 20002) \
  X(GrubbinsRoomFull, 20007) \
  X(GrubbinsRoomInvalidTemplateId, 20011) \
  X(GrubbinsRoomInvalidSlot, 20012) \
  X(GrubbinsRoomInvalidInstanceId, 20013) \
  X(GrubbinsRoomInvalidLayoutNotPlaced, 20017) \
  X(GrubbinsRoomInvalidLayoutPlaceUsed, 20018) \
  X(GrubbinsRoomInvalidLayoutUnreachable, 20019) \
  X(GrubbinsRoomInvalidLayoutNeedsFoundations, 20020) \
  X(GrubbinsRoomInvalidLayoutOrchard, 20021) \
  X(GrubbinsRoomLevelNotDefined, 20024) \
  X(GrubbinsRoomIsBeingBuilt, 20025) \
  X(GrubbinsRoomInvalidTime, 20050) \
  X(GrubbinsImprovementNone, 20100) \
  X(GrubbinsImprovementInvalidTemplateId, 20111) \
  X(GrubbinsImprovementInvalidInstanceId, 20113) \
  X(GrubbinsImprovementInvalidRoom, 20117) \
  X(GrubbinsImprovementNotInitialized, 20118) \
  X(GrubbinsImprovementInvalidIndex, 20119) \
  X(GrubbinsImprovementDuplicatedIndex, 20120) \
  X(GrubbinsImprovementInvalidPosition, 20121) \
  X(GrubbinsImprovementWithoutRoom, 20122) \
  X(GrubbinsImprovementNotEnoughRoomLevel, 20123) \
  X(GrubbinsImprovementLevelNotDefined, 20124) \
  X(GrubbinsImprovementNotEnoughResources, 20125) \
  X(GrubbinsImprovementInvalidLayoutPlaceUsed, 20126) \
  X(GrubbinsImprovementInvalidLayoutPosition, 20127) \
  X(GrubbinsImprovementInvalidTime, 20150) \
  X(GrubbinsBattleNone, 20200) \
  X(GrubbinsBattleInvalidRival, 20201) \
  X(GrubbinsBattleAttackingHimself, 20202) \
  X(GrubbinsBattleEmptyBaseCamp, 20203) \
  X(GrubbinsBattleInvalidWarehouse, 20204) \
  X(GrubbinsBattleTooManyWarehouses, 20205) \
  X(GrubbinsBattleEnoughResources, 20206) \
  X(GrubbinsBattleNoPlunderingRule, 20207) \
  X(GrubbinsBattleNonPlunderableResource, 20208) \
  X(GrubbinsBattleInvalidRoom, 20209) \
  X(GrubbinsBattleInvalidVictoryData, 20210) \
  X(GrubbinsBattleInvalidBattleToken, 20211) \
  X(GrubbinsBattleInvalidTime, 20250) \
  X(GrubbinsSquadNone, 20300) \
  X(GrubbinsSquadMaxReached, 20306) \
  X(GrubbinsSquadTooBig, 20307) \
  X(GrubbinsPVENone, 20400) \
  X(GrubbinsPVEChapterOrLevelNotDefined, 20401) \
  X(GrubbinsPVEWrongProgress, 20402) \
  X(GrubbinsPVEInvalidTime, 20450) \
  X(GrubbinsNotEnoughEnergy, 20501) \
  X(GrubbinsFreeBuilderAlreadyClaimed, 20502) \
  X(GrubbinsEventNone, 20600) \
  X(GrubbinsEventNotEnoughResources, 20601) \
  X(GrubbinsEventInvalidToken, 20602) \
  X(GrubbinsEventDoesNotExist, 20603) \
  X(GrubbinsEventInvalidScore, 20604) \
  X(GrubbinsEventNotEnoughLevel, 20605) \
  X(GrubbinsEventNotStarted, 20606) \
  X(GrubbinsEventNotFinished, 20607) \
  X(GrubbinsEventAlreadyFinished, 20608) \
  X(GrubbinsItemNone, 20700) \
  X(GrubbinsItemMaxLevelReached, 20701) \
  X(GrubbinsItemNoFragments, 20702) \
  X(GrubbinsItemNoResources, 20703) \
  X(GrubbinsTokenNotFound, 20720)

// Drumlet
#define FRAMEWORK_ERROR_CODES_DRUMLET(X) \
  X(DrumletCardsNone, 30100) \
  X(DrumletCardsNotEnoughResources, 30101) \
  X(DrumletCardsNotEnoughFragments, 30102) \
  X(DrumletCardsMaxLevelReached, 30107) \
  X(DrumletCardsUnknownError, 30110) \
  X(DrumletCardsInvalidTemplateId, 30111) \
  X(DrumletCardsInvalidInstanceId, 30113) \
  X(DrumletCardsInvalidTime, 30150) \
  X(drumletMatchmakingInvalidUserId, 30201) \
  X(drumletMatchmakingInvalidBattleId, 30202) \
  X(drumletMatchmakingInvalidTime, 30250) \
  X(drumletIncrementalFlashSaleNotEnoughResources, 30301) \
  X(drumletIncrementalFlashSaleNoAvailable, 30302)

// Skarrow
#define FRAMEWORK_ERROR_CODES_SKARROW(X) \
  X(SkarrowBattleNone, 40000) \
  X(SkarrowBattleInvalidTime, 40001) \
  X(SkarrowBattleInvalidEnemy, 40002) \
  X(SkarrowBattleEnoughResources, 40003) \
  X(SkarrowBattleInvalidToken, 40004) \
  X(SkarrowBattleAttackingHimself, 40005) \
  X(SkarrowBattleEndDataDoesNotMatch, 40006) \
  X(SkarrowInvalidChapter, 40007) \
  X(SkarrowInvalidLevel, 40008) \
  X(SkarrowNotEnoughLives, 40009) \
  X(SkarrowNotEnoughPotions, 40100) \
  X(SkarrowNotEnoughGold, 40101) \
  X(SkarrowMaxLevelReached, 40102)

// Quibbet
#define FRAMEWORK_ERROR_CODES_QUIBBET(X) \
  X(QuibbetUnknownNode, 41000) \
  X(QuibbetAlreadyCompleted, 41001) \
  X(QuibbetNotEnoughSouls, 41002) \
  X(QuibbetNotEnoughEnergy, 41003) \
  X(QuibbetLevelNotStarted, 41004) \
  X(QuibbetRecruitersBadObjective, 41010) \
  X(QuibbetRecruitersAlreadyCompleted, 41011) \
  X(QuibbetRecruiterObjectiveNotReadyToClaim, 41012) \
  X(QuibbetRecruiterNotEnoughPremium, 41013) \
  X(QuibbetRecruiterNotFound, 41014) \
  X(QuibbetRecruiterAlreadyInProgress, 41015) \
  X(QuibbetRecruiterNotInProgress, 41015) \
  X(QuibbetRecruiterNotEnoughResources, 41016) \
  X(QuibbetLastLootNotFound, 41017) \
  X(QBAlchemistNotFound, 41030) \
  X(QBAlchemistAlreadyStarted, 41031) \
  X(QBAlchemistTooManyBoosts, 41032) \
  X(QBAlchemistClaimTooSoon, 41033) \
  X(QBAlchemistNotElaborating, 41034) \
  X(QBAlchemistOk, 41035) \
  X(QBNotEnoughResources, 41036)

// Wistral
#define FRAMEWORK_ERROR_CODES_WISTRAL(X) \
  X(WistralNotEnoughResources, 50001) \
  X(WistralMaxLevelReached, 50007) \
  X(WistralInvalidTemplateId, 50011) \
  X(WistralInvalidTime, 50050)

// Tornavel
#define FRAMEWORK_ERROR_CODES_TORNAVEL(X) \
  X(TornavelNotEnoughResources, 60001) \
  X(TornavelInvalidTemplateId, 60011) \
  X(TornavelInvalidState, 60016) \
  X(TornavelInvalidTime, 60050)

// Joins the family blocks into one list. X is the name of a function-like macro: it is handed down
// without parentheses, so it stays unexpanded until a family writes X(None, 99), and it has to be
// defined where the list is used, not here. A new family block must be added to this list, or its
// codes get neither a constant nor a name. The order counts where values repeat, since the pair
// further down wins in the inverse.
#define FRAMEWORK_ERROR_CODES(X) \
  FRAMEWORK_ERROR_CODES_GENERAL(X) \
  FRAMEWORK_ERROR_CODES_SESSIONS(X) \
  FRAMEWORK_ERROR_CODES_BUILDINGS(X) \
  FRAMEWORK_ERROR_CODES_ITEMS(X) \
  FRAMEWORK_ERROR_CODES_USER_LOADING(X) \
  FRAMEWORK_ERROR_CODES_INVENTORY(X) \
  FRAMEWORK_ERROR_CODES_CHARACTERS(X) \
  FRAMEWORK_ERROR_CODES_GACHA(X) \
  FRAMEWORK_ERROR_CODES_PURCHASES(X) \
  FRAMEWORK_ERROR_CODES_USER(X) \
  FRAMEWORK_ERROR_CODES_TELEMETRY(X) \
  FRAMEWORK_ERROR_CODES_QUESTS(X) \
  FRAMEWORK_ERROR_CODES_INBOX(X) \
  FRAMEWORK_ERROR_CODES_SALES(X) \
  FRAMEWORK_ERROR_CODES_INCREMENTAL_SALES(X) \
  FRAMEWORK_ERROR_CODES_FRIENDS(X) \
  FRAMEWORK_ERROR_CODES_COMBAT_LOG(X) \
  FRAMEWORK_ERROR_CODES_CLANS(X) \
  FRAMEWORK_ERROR_CODES_CHESTS(X) \
  FRAMEWORK_ERROR_CODES_SOCIAL_LINK(X) \
  FRAMEWORK_ERROR_CODES_SKINS(X) \
  FRAMEWORK_ERROR_CODES_FLASH_SALES(X) \
  FRAMEWORK_ERROR_CODES_TARVIX(X) \
  FRAMEWORK_ERROR_CODES_VESSIK(X) \
  FRAMEWORK_ERROR_CODES_GRUBBINS(X) \
  FRAMEWORK_ERROR_CODES_DRUMLET(X) \
  FRAMEWORK_ERROR_CODES_SKARROW(X) \
  FRAMEWORK_ERROR_CODES_QUIBBET(X) \
  FRAMEWORK_ERROR_CODES_WISTRAL(X) \
  FRAMEWORK_ERROR_CODES_TORNAVEL(X)
// clang-format on

namespace framework {

// Holds the codes as int32_t constants and not as enumerators, so a raw code compares with them
// without a cast. Two names may share a value, as with 41015, but one switch cannot then have both
// as cases. A name may appear only once in the whole list, because a second one would redeclare
// the member.
struct ErrorCodes {
// X(BadSign, 10) becomes a constant BadSign equal to 10. The semicolon is part of the macro, so
// the list itself needs no separators. Static constexpr members are implicitly inline since C++17,
// so no source file has to define them.
#define FRAMEWORK_ERROR_CODE_CONSTANT(name, value) static constexpr int32_t name = value;
  // The helper macro is undefined straight after this use, which keeps its name out of the files
  // that include this header.
  FRAMEWORK_ERROR_CODES(FRAMEWORK_ERROR_CODE_CONSTANT)
#undef FRAMEWORK_ERROR_CODE_CONSTANT
};

// Looks up the name of a code through static functions over one shared table. The table does not
// change once built, so lookups from several threads need no lock between them.
class ErrorCodesInverse {
 public:
  // One row of the table. It is an aggregate filled as {value, name}, so the order of the two
  // members must stay as it is. The name views a string literal, which lives as long as the
  // program, so rows can be copied freely between arrays.
  struct Entry {
    int32_t code;
    std::string_view name;
  };

  // Expands to 0 +1 +1 and so on, one +1 for each pair, at compile time, so it can size the array.
  // It counts pairs before filtering and merging and is therefore an upper bound, not the number
  // of names. With the present lists Build drops two codes and merges one shared value, which
  // leaves LISTED - 3 rows.
  static constexpr std::size_t LISTED = 0
#define FRAMEWORK_ERROR_CODE_COUNT(name, value) +1
      FRAMEWORK_ERROR_CODES(FRAMEWORK_ERROR_CODE_COUNT)
#undef FRAMEWORK_ERROR_CODE_COUNT
      ;

  // The entries sorted by code, one per code.
  struct Table {
    // Only the first count slots belong to the table. The slots behind them hold zeroed or
    // left-over rows and must not be read as entries.
    std::array<Entry, LISTED> items{};
    // Serves first as the append position while Build fills the rows, then is lowered to the
    // number left after merging.
    std::size_t count = 0;
    const Entry* begin() const { return items.data(); }
    // Ends at count and not at the end of the array. The tail is out of order, for example with
    // zeroed rows whose code 0 is also that of ResultFatalError, and the binary search needs
    // ascending codes.
    const Entry* end() const { return items.data() + count; }
    std::size_t size() const { return count; }
  };

  // The name of the code, or defaultString when the code has none.
  static std::string GetStringFromCode(int32_t code, std::string_view defaultString) {
    // Null covers codes that were never listed as well as those left out on purpose: 8 is in no
    // family and 7 is filtered by Build, so both give defaultString.
    const std::string_view* name = Find(code);
    // The text is copied in either case, so the result does not depend on how long the caller's
    // default lives. Code 10 gives "BadSign".
    return std::string(name ? *name : defaultString);
  }
  // Returns a pointer into the static table, so it stays valid after the call and is not the
  // caller's to free. Null is the only sign of a missing code, and callers must test for it before
  // reading the name.
  static const std::string_view* Find(int32_t code) {
    const Table& entries = Entries();
    // Finds the first row whose code is not below the one asked for, which is only a candidate.
    // The comparison takes a row and a plain number, so no dummy Entry has to be made for the
    // search.
    const Entry* it = std::lower_bound(entries.begin(), entries.end(), code,
                                       [](const Entry& entry, int32_t value) { return entry.code < value; });
    // The end test has to come first, because end is not a row: 60051 lies above the largest code,
    // 60050, and lands there. The equality test catches gaps: 8 lands on BadSign, whose code is
    // 10, and gives null.
    return it != entries.end() && it->code == code ? &it->name : nullptr;
  }
  static const Table& Entries() {
    // Built on the first call and not at start-up, so a program that uses only the constants never
    // pays for the sort. It also works when called while other static objects are being
    // initialised. If several threads arrive at once, the language lets one build and makes the
    // others wait.
    static const Table entries = Build();
    return entries;
  }

 private:
  // Works in three steps whose order matters: copy the wanted rows in list order, sort them by
  // code, then merge neighbours with equal codes. The merge compares a row only with the last one
  // kept, so it would miss a repeated code if the rows were not sorted first.
  static Table Build() {
    Table table;
    // The rows in list order, which is not code order: None with 99 comes ahead of -1 and 0. The #
    // operator turns each name into text exactly as spelled, so renaming a constant also changes
    // the string a lookup returns. The array itself goes away when Build returns, but the literals
    // it views do not.
    const Entry listed[] = {
#define FRAMEWORK_ERROR_CODE_ENTRY(name, value) {value, #name},
        FRAMEWORK_ERROR_CODES(FRAMEWORK_ERROR_CODE_ENTRY)
#undef FRAMEWORK_ERROR_CODE_ENTRY
    };
    for (const Entry& entry : listed) {
      // The test goes by value and not by name, so any further name given -1 or 7 would be left
      // out as well.
      if (entry.code == ErrorCodes::NotImplemented || entry.code == ErrorCodes::ProxyError) continue;
      // Each listed row is appended at most once, so count cannot pass LISTED and the index stays
      // inside the array.
      table.items[table.count++] = entry;
    }
    // Stable, so of two names with one value the later stays last and is kept below.
    std::stable_sort(table.items.begin(), table.items.begin() + static_cast<std::ptrdiff_t>(table.count),
                     [](const Entry& a, const Entry& b) { return a.code < b.code; });
    // Both the number of rows kept so far and the next slot to write. It never exceeds i, so
    // merging in place cannot overwrite a row that has not been read yet.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < table.count; ++i) {
      // The first test protects the index: with kept at 0, kept - 1 would wrap round to a huge
      // unsigned value.
      if (kept > 0 && table.items[kept - 1].code == table.items[i].code) {
        // The later row takes over the slot and kept does not move. For 41015,
        // QuibbetRecruiterAlreadyInProgress is stored first and QuibbetRecruiterNotInProgress then
        // replaces it, so a lookup returns the second name.
        table.items[kept - 1] = table.items[i];
      } else {
        // A code not seen before gets its own slot. The codes below kept are thus strictly
        // ascending, which is why Find needs to look at only one candidate.
        table.items[kept++] = table.items[i];
      }
    }
    // Cuts off what the merge left behind. Merging one pair moves the rows after it down by a
    // slot, so without this line the last row, 60050, would be in the table twice.
    table.count = kept;
    return table;
  }
};

}  // namespace framework
