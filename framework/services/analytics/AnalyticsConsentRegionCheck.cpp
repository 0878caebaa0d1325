/*
 * Decides from a country and a continent code whether consent is needed; a known continent other
 * than "EU" settles it before the country list is searched.
 */
#include "framework/services/analytics/AnalyticsConsentRegionCheck.h"

namespace framework {

bool AnalyticsConsentRegionCheck::IsUnknownContinent(std::string_view continentCode) {
  return continentCode.empty() || continentCode == "--" || continentCode == "N/A";
}

bool AnalyticsConsentRegionCheck::CountryRequireConsent(std::string_view countryCode, std::string_view continentCode) {
  // "DE" with "NA" stops here with false, while "DE" with "--" goes on to the list and gives true.
  if (continentCode != "EU" && !IsUnknownContinent(continentCode)) return false;
  for (std::string_view code : CountryCodesWithRequiredConsent)
    if (code == countryCode) return true;
  return false;
}

}  // namespace framework
