#pragma once
// Whether the player's region asks for consent before analytics and ads use their data.
#include <array>
#include <string_view>

namespace framework {

class AnalyticsConsentRegionCheck {
 public:
  static constexpr std::array<std::string_view, 27> CountryCodesWithRequiredConsent{
      "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
      "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};

  // The country code decides (exact, case-sensitive) while the continent is "EU" or
  // unknown ("--", "N/A" or empty, which is all the geo-IP lookup ever gives); any other
  // continent asks for none.
  static bool CountryRequireConsent(std::string_view countryCode, std::string_view continentCode);
  static bool IsUnknownContinent(std::string_view continentCode);
};

}  // namespace framework
