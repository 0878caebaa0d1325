#pragma once
// The device language and the localisation code chosen from it.
#include <string>
#include <string_view>

namespace framework {

class LanguageUtil {
 public:
  LanguageUtil() = delete;
  // The device language by its English name ("English", "Spanish", "Basque", ...).
  static std::string GetDeviceLanguage();
  // "ES" for Basque, Catalan and Spanish; "EN" for every other language.
  static std::string GetLanguageCode(std::string_view deviceLanguage);
};

}  // namespace framework
