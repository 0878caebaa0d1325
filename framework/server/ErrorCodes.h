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
};

}  // namespace framework
