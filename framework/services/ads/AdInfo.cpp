/*
 * Copies the mediation SDK's descriptions field by field into structs that own their strings, and
 * renders an ad and its revenue as text.
 */
#include "framework/services/ads/AdInfo.h"

#include <charconv>

#include "platform/sdk/mediation/MediationSdk.h"

namespace framework {

AdInfo AdInfo::From(const platform::sdk::MediationAdInfo* info) {
  AdInfo copy;
  if (!info) {
    // Without this flag the default revenue of 0 would look like a reported value.
    copy.IgnoreForAnalytics = true;
    return copy;
  }
  copy.AdUnitIdentifier = info->adUnitIdentifier;
  copy.AdFormat = info->adFormat;
  copy.NetworkName = info->networkName;
  copy.NetworkPlacement = info->networkPlacement;
  copy.Placement = info->placement;
  copy.CreativeIdentifier = info->creativeIdentifier;
  copy.Revenue = info->revenue;
  copy.RevenuePrecision = info->revenuePrecision;
  copy.LatencyMillis = info->latencyMillis;
  copy.DspName = info->dspName;
  return copy;
}

// Leaves out AdProviderId, AdType and IgnoreForAnalytics, so a copy made from null prints as empty
// fields with revenue 0.
std::string AdInfo::ToString() const {
  return "[AdInfo adUnitIdentifier: " + AdUnitIdentifier + ", adFormat: " + AdFormat + ", networkName: " + NetworkName +
         ", networkPlacement: " + NetworkPlacement + ", creativeIdentifier: " + CreativeIdentifier +
         ", placement: " + Placement + ", REVENUE: " + RevenueText(Revenue) + ", REVENUE_PRECISION: " +
         RevenuePrecision + ", latency: " + std::to_string(LatencyMillis) + ", dspName: " + DspName + "]";
}

AdErrorInfo AdErrorInfo::From(const platform::sdk::MediationErrorInfo& error) {
  AdErrorInfo copy;
  copy.Code = error.code;
  copy.Message = error.message;
  copy.MediatedNetworkErrorCode = error.mediatedNetworkErrorCode;
  copy.MediatedNetworkErrorMessage = error.mediatedNetworkErrorMessage;
  copy.AdLoadFailureInfo = error.adLoadFailureInfo;
  copy.LatencyMillis = error.latencyMillis;
  return copy;
}

std::string RevenueText(double revenue) {
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so 32 suffice. No terminator is
  // written, hence the end pointer. std::to_string would turn 1e-07 into "0.000000".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue);
  return std::string(buffer, result.ptr);
}

}  // namespace framework
