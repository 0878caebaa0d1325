/*
 * Checks the platform's language name against a fixed table and reduces a language to one of two
 * localisation codes. GetDeviceLanguage gives a name that GetLanguageCode can take, but neither
 * calls the other and nothing is cached.
 */
#include "framework/kernel/util/LanguageUtil.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/system/Application.h"

namespace framework {
namespace {

// Names match exactly, case included. The size must equal the number of entries: a smaller one
// does not compile, and a larger one adds empty names that an empty text would match.
constexpr std::array<std::string_view, 44> SYSTEM_LANGUAGES = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",   "Faroese",       "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",  "Icelandic",     "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian", "Norwegian",     "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",  "Slovenian",     "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Hindi", "Unknown"};

}  // namespace

bool LanguageUtil::IsSystemLanguage(std::string_view name) {
  return std::find(SYSTEM_LANGUAGES.begin(), SYSTEM_LANGUAGES.end(), name) != SYSTEM_LANGUAGES.end();
}

std::string LanguageUtil::GetDeviceLanguage() {
  const std::string name = platform::Application::SystemLanguage();
  platform::Log::Info("Android locale detected: " + name);
  // "Unknown" is in the table too, so it is returned as it is, and GetLanguageCode turns it into
  // "EN".
  if (IsSystemLanguage(name)) return name;
  platform::Log::Info("El idioma " + name + " no está asociado a ningún código de idioma del motor; se usa English");
  return "English";
}

std::string LanguageUtil::GetLanguageCode(std::string_view deviceLanguage) {
  if (deviceLanguage == "Basque" || deviceLanguage == "Catalan" || deviceLanguage == "Spanish") return "ES";
  return "EN";
}

}  // namespace framework
