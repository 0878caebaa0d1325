#pragma once
// The device language as one of the engine's language names ("English", "Spanish",
// "Basque", ...), and the localisation code chosen from it.
#include <string>
#include <string_view>

namespace framework {

class LanguageUtil {
 public:
  LanguageUtil() = delete;
  // The platform's language name when it is one the engine knows; otherwise, with a
  // notice in the log, "English".
  static std::string GetDeviceLanguage();
  // "ES" for Basque, Catalan and Spanish; "EN" for every other language.
  static std::string GetLanguageCode(std::string_view deviceLanguage);
  // Whether the name is one of the engine's languages.
  static bool IsSystemLanguage(std::string_view name);
};

}  // namespace framework
