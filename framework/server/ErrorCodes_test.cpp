#include "framework/server/ErrorCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace framework {
namespace {

TEST(ServerErrorCodes, TheInverseNamesEveryCodeButTheTwoClientOnesAndTheLaterOfTwoNames) {
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(1302, "Unknown"), "SaleNotFound");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(99, "x"), "None");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(41015, "Unknown"), "QuibbetRecruiterNotInProgress");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(7, "Unknown"), "Unknown");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(-1, "Unknown"), "Unknown");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(123456, "Unknown"), "Unknown");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(0, "x"), "ResultFatalError");
  EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(60050, "x"), "TornavelInvalidTime");
}

TEST(ServerErrorCodes, TableAndInverseComeFromOneList) {
  // Every listed name is a constant of the table, and names its own code in the inverse
  // unless it is excluded or shadowed by a later name of the same value.
  std::set<int32_t> seen;
#define CHECK_CODE(name, value)                                                                 \
  EXPECT_EQ(ErrorCodes::name, value);                                                           \
  if (value != -1 && value != 7 && std::string(#name) != "QuibbetRecruiterAlreadyInProgress") { \
    EXPECT_EQ(ErrorCodesInverse::GetStringFromCode(value, "?"), #name);                         \
  }                                                                                             \
  seen.insert(value);
  FRAMEWORK_ERROR_CODES(CHECK_CODE)
#undef CHECK_CODE
  EXPECT_EQ(ErrorCodesInverse::Entries().size(), seen.size() - 2);
  EXPECT_EQ(ErrorCodesInverse::Entries().size(), 285u);  // 288 names, two left out, two sharing 41015
  int32_t previous = INT32_MIN;
  for (const auto& entry : ErrorCodesInverse::Entries()) {
    EXPECT_LT(previous, entry.code);
    previous = entry.code;
  }
  // The codes the game compares with.
  EXPECT_EQ(ErrorCodes::None, 99);
  EXPECT_EQ(ErrorCodes::ClientVersionRequireUpdate, 12);
  EXPECT_EQ(ErrorCodes::ResultSessionAnotherDevice, 101);
  EXPECT_EQ(ErrorCodes::SocialNetworkLinkDoesNotExist, 1902);
  EXPECT_EQ(ErrorCodes::ProxyError, 7);
}

}  // namespace
}  // namespace framework
