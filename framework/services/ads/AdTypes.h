#pragma once
// The ads layer's vocabulary: ad kinds, banner positions and ad network ids.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial/EnumNames.h"

namespace framework {

enum class EAdType : int32_t { Rewarded = 0, Interstitial = 1, Banner = 2 };
enum class EBannerPosition : int32_t { TOP = 0, BOTTOM = 1 };
// 0 is reserved; MaxServiceId is also what a text that names no provider parses to.
enum class EProvider : int32_t {
  None = -1,
  CharBoost = 1,
  Flurry = 2,
  AdColony = 3,
  SuperSonic = 4,
  IronSource = 5,
  AppLovinMax = 6,
  MaxServiceId = 7
};

PLATFORM_SERIAL_ENUM_NAMES(EAdType, Rewarded, Interstitial, Banner)
PLATFORM_SERIAL_ENUM_NAMES(EBannerPosition, TOP, BOTTOM)
PLATFORM_SERIAL_ENUM_NAMES(EProvider, None, CharBoost, Flurry, AdColony, SuperSonic, IronSource, AppLovinMax,
                           MaxServiceId)

// "Rewarded", "Interstitial", "Banner".
inline std::string ToText(EAdType type) {
  const std::string_view* name = platform::serial::EnumToName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(type));
}

}  // namespace framework
