#pragma once
// Copies of the mediation service's ad and error descriptions, as the ads layer hands
// them to its event services.
#include <cstdint>
#include <string>

namespace platform::sdk {
struct MediationAdInfo;
struct MediationErrorInfo;
}  // namespace platform::sdk

namespace framework {

struct AdInfo {
  static constexpr const char* AD_PROVIDER_ID = "applovin";

  // Null: the service gave no description; only AdProviderId is set and the ad is kept
  // out of the revenue reports.
  static AdInfo From(const platform::sdk::MediationAdInfo* info);

  std::string AdProviderId = AD_PROVIDER_ID;
  std::string AdUnitIdentifier;
  std::string AdType;  // never filled
  std::string AdFormat;
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  std::string CreativeIdentifier;
  double Revenue = 0;
  std::string RevenuePrecision;
  int64_t LatencyMillis = 0;
  std::string DspName;
  bool IgnoreForAnalytics = false;

  std::string ToString() const;
};

struct AdErrorInfo {
  static constexpr const char* AD_PROVIDER_ID = "AppLovinMax";

  static AdErrorInfo From(const platform::sdk::MediationErrorInfo& error);

  std::string AdProviderId = AD_PROVIDER_ID;
  int32_t Code = 0;
  std::string Message;
  int32_t MediatedNetworkErrorCode = 0;
  std::string MediatedNetworkErrorMessage;
  std::string AdLoadFailureInfo;
  int64_t LatencyMillis = 0;
};

// Invariant shortest text that reads back as the same double ("0.0012", "1e-07").
std::string RevenueText(double revenue);

}  // namespace framework
