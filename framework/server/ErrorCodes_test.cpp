/*
 * Checks the error code list against its reverse lookup, from number back to name. One test probes
 * single numbers with a fallback text, one compares a hand-written table with the constants, and
 * one expands the whole list macro and then walks the lookup's entries for count and order. The
 * values -1 and 7 are expected to give the fallback, and 41015, which two names share, the later
 * name.
 */
#include "framework/server/ErrorCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace framework {
namespace {

TEST(ServerErrorCodes, TheInverseNamesEveryCodeButTheTwoClientOnesAndTheLaterOfTwoNames) {
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(1302, "Unknown"), "SaleNotFound");
  // The fallback differs from the expected name, so a pass shows that the name came from the
  // lookup itself.
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(99, "x"), "None");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(41015, "Unknown"), "QuibbetRecruiterNotInProgress");
  // 7 and -1 are real constants, ProxyError and NotImplemented, yet they must give the fallback
  // just as the unlisted 123456 does.
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(7, "Unknown"), "Unknown");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(-1, "Unknown"), "Unknown");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(123456, "Unknown"), "Unknown");
  // Zero is a listed code with its own name, so it must not be taken for a missing one.
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(0, "x"), "ResultFatalError");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(60050, "x"), "TornavelInvalidTime");
}

// The numbers the game, the server and stored replies agree on, written out here so that
// a changed value in the table is caught.
TEST(ServerErrorCodes, TheSharedCodesKeepTheirNumbers) {
  struct Pin {
    const char* name;
    int32_t code, number;
  };
// One spelling gives both the text and the constant, so the two cannot drift apart, and renaming a
// constant stops the build here.
#define PIN(name, number) {#name, ErrorCodes::name, number}
  const Pin pins[] = {
      PIN(None, 99), PIN(NotImplemented, -1), PIN(ResultCallError, 2), PIN(UnexpectedException, 3),
      PIN(ProxyError, 7), PIN(ClientVersionRequireUpdate, 12), PIN(ResultSessionAnotherDevice, 101),
      PIN(SocialNetworkLinkDoesNotExist, 1902),
      PIN(BuildingsNone, 200), PIN(BuildingsNoResources, 201), PIN(BuildingsInvalidOperation, 202),
      PIN(BuildingsInvalidDefinition, 203), PIN(BuildingsMainBuildingMissing, 204),
      PIN(BuildingsInvalidMainBuildingLevel, 205), PIN(BuildingsMaxQuantityReached, 206),
      PIN(BuildingsMaxLevelReached, 207), PIN(BuildingsInvalidTemplateId, 211), PIN(BuildingsNoProduction, 212),
      PIN(BuildingsInvalidInstanceId, 213), PIN(BuildingsInvalidId, 214), PIN(BuildingUsedId, 215),
      PIN(BuildingStateInvalid, 216), PIN(BuildingsWorkerNotAvailable, 217), PIN(BuildingsMaxWorkersUsed, 218),
      PIN(BuildingsInvalidTime, 250),
      PIN(ItemsNone, 300), PIN(ItemsInvalidOperation, 302), PIN(ItemsNoQuantity, 304),
      PIN(ItemsInvalidInstanceId, 313), PIN(ItemsCraftingInsufficientItems, 351), PIN(ItemsSourceItemNotFound, 352),
      PIN(ItemsCraftingNotEnoughResources, 353),
      PIN(InventoryInvalidSlot, 512), PIN(InventoryInvalidInstanceId, 513),
      PIN(SpinNotFound, 703), PIN(SpinNotEnoughResources, 704), PIN(SpinNotActive, 705), PIN(SpinInvalidDate, 706),
      PIN(FriendsInvalidUser, 1500), PIN(FriendsMaxFriendsReached, 1501), PIN(FriendsUserAlreadyFriend, 1502),
      PIN(FriendsUserAlreadyPending, 1503), PIN(FriendsUserNotPending, 1504), PIN(FriendsOtherMaxFriendsReached, 1505),
      PIN(FriendsNotFriends, 1506), PIN(FriendsTodayMaxFriendsReached, 1507),
      PIN(ClanNone, 1700), PIN(ClanCreateInvalidName, 1701), PIN(ClanCreateNameAlreadyUsed, 1702),
      PIN(ClanCreateNotEnoughLevel, 1703), PIN(ClanCreateNotEnoughResources, 1704),
      PIN(ClanUserAlreadyBelongsToAClan, 1705), PIN(ClanUserMustWaitAfterJoinOrBeExpelled, 1706),
      PIN(ClanNotInClan, 1707), PIN(ClanNotEnoughtPermissions, 1708), PIN(ClanDoesNotExists, 1709),
      PIN(ClanJoinMemberLimitReached, 1710),
      PIN(ChestsNotEnoughResources, 1801), PIN(ChestsInvalidInstanceId, 1813), PIN(ChestsInvalidState, 1816),
      PIN(ChestsInvalidTime, 1850),
  };
#undef PIN
  for (const Pin& pin : pins) {
    EXPECT_EQ(pin.code, pin.number) << pin.name;
    // The inverse names each of them, but for the two client-side codes.
    if (pin.number != -1 && pin.number != 7) {
      EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(pin.number, "?"), pin.name);
    }
  }
}

TEST(ServerErrorCodes, TheInverseHoldsEachListedCodeOnceInOrder) {
  // Each listed name names its own code in the inverse unless it is left out or shadowed
  // by a later name of the same value.
  std::set<int32_t> seen;
// The value is inserted outside the condition, so the left-out codes are in the set too and have
// to be subtracted from its size below. The name is made a std::string so that its characters are
// compared, not the addresses of two literals.
#define CHECK_CODE(name, value)                                                                 \
  if (value != -1 && value != 7 && std::string(#name) != "QuibbetRecruiterAlreadyInProgress") { \
    EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(value, "?"), #name);                         \
  }                                                                                             \
  seen.insert(value);
  FRAMEWORK_ERROR_CODES(CHECK_CODE)
#undef CHECK_CODE
  EXPECT_EQ(ErrorCodesInverse::Entries().size(), seen.size() - 2);
  // The check above moves with the list, while this fixed count fails as soon as a code is added
  // or removed and must then be updated. The set holds 287 distinct values; less -1 and 7 that
  // gives 285.
  EXPECT_EQ(ErrorCodesInverse::Entries().size(), 285u);  // 288 names, two left out, two sharing 41015
  // The lowest possible start lets the first entry pass; after it the strict comparison rejects a
  // repeated code as well as one out of order.
  int32_t previous = INT32_MIN;
  for (const auto& entry : ErrorCodesInverse::Entries()) {
    EXPECT_LT(previous, entry.code);
    previous = entry.code;
  }
}

}  // namespace
}  // namespace framework
