#pragma once
// The shared table of server result codes; callers compare with these for equality only.
#include <cstdint>

namespace framework {

struct ErrorCodes {
  static constexpr int32_t None = 99;
  static constexpr int32_t ClientVersionRequireUpdate = 12;
  static constexpr int32_t ResultSessionAnotherDevice = 101;
  static constexpr int32_t SocialNetworkLinkDoesNotExist = 1902;
  static constexpr int32_t ProxyError = 7;

  // Buildings rules kernel: the outcome codes of its operation records.
  static constexpr int32_t BuildingsNone = 200;
  static constexpr int32_t BuildingsNoResources = 201;
  static constexpr int32_t BuildingsInvalidOperation = 202;
  static constexpr int32_t BuildingsInvalidDefinition = 203;
  static constexpr int32_t BuildingsMainBuildingMissing = 204;
  static constexpr int32_t BuildingsInvalidMainBuildingLevel = 205;
  static constexpr int32_t BuildingsMaxQuantityReached = 206;
  static constexpr int32_t BuildingsMaxLevelReached = 207;
  static constexpr int32_t BuildingsInvalidTemplateId = 211;
  static constexpr int32_t BuildingsNoProduction = 212;
  static constexpr int32_t BuildingsInvalidInstanceId = 213;
  static constexpr int32_t BuildingsInvalidId = 214;
  static constexpr int32_t BuildingUsedId = 215;
  static constexpr int32_t BuildingStateInvalid = 216;
  static constexpr int32_t BuildingsWorkerNotAvailable = 217;
  static constexpr int32_t BuildingsMaxWorkersUsed = 218;
  static constexpr int32_t BuildingsInvalidTime = 250;
};

}  // namespace framework
