#pragma once
// The mediation service's settings asset: the SDK key, the ad unit of each format per
// platform (the Android ones are used), where a banner goes by default, and how long an
// accepted full-screen show may stay without an end before it counts as failed.
#include <string>

#include "framework/services/ads/AdTypes.h"
#include "platform/serial/Serial.h"

namespace framework {

struct AppLovinMaxSettings {
  std::string sdkKey;
  std::string androidRewardAdUnitId;
  std::string iosRewardAdUnitId;
  std::string androidInterstitialAdUnitId;
  std::string iosInterstitialAdUnitId;
  std::string androidBannerAdUnitId;
  std::string iosBannerAdUnitId;
  EBannerPosition defaultBannerPosition = EBannerPosition::BOTTOM;
  // Real seconds; a show the service never ends then answers false.
  float showTimeLimitSeconds = 120;

  const std::string& RewardVideoAdUnitId() const { return androidRewardAdUnitId; }
  const std::string& InterstitialAdUnitId() const { return androidInterstitialAdUnitId; }
  const std::string& BannerAdUnitId() const { return androidBannerAdUnitId; }

  static void Describe(platform::serial::Fields<AppLovinMaxSettings>& f) {
    f("sdkKey", &AppLovinMaxSettings::sdkKey);
    f("androidRewardAdUnitId", &AppLovinMaxSettings::androidRewardAdUnitId);
    f("iosRewardAdUnitId", &AppLovinMaxSettings::iosRewardAdUnitId);
    f("androidInterstitialAdUnitId", &AppLovinMaxSettings::androidInterstitialAdUnitId);
    f("iosInterstitialAdUnitId", &AppLovinMaxSettings::iosInterstitialAdUnitId);
    f("androidBannerAdUnitId", &AppLovinMaxSettings::androidBannerAdUnitId);
    f("iosBannerAdUnitId", &AppLovinMaxSettings::iosBannerAdUnitId);
    f("defaultBannerPosition", &AppLovinMaxSettings::defaultBannerPosition);
    f("showTimeLimitSeconds", &AppLovinMaxSettings::showTimeLimitSeconds);
  }
};

}  // namespace framework
