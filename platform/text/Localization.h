#pragma once
// Localised texts by key and sheet.
//
// Each sheet is one JSON file, assets/Localization/<Sheet>.json, named by its file
// (the game reads "UI", "TUTO", "DIALOG" and "NATIVE"). A file maps language codes to
// tables of key and text:
//   { "EN": { "UI_PLAY": "Play", "UI_LEVEL": "Level {0}" },
//     "ES": { "UI_PLAY": "Jugar", "UI_LEVEL": "Nivel {0}" } }
// Languages are named by the codes the game uses ("EN", "ES", "DE", "PT", "RU", "IT",
// "FR", "ZH", "ZH_TW", "JA"); the languages known are those some sheet holds.
//
// GetText answers the text in the current language; a key it lacks (or leaves empty)
// falls back to the fallback language ("EN"), and a key neither has answers the key
// itself, with one warning per missing key. Bad files and entries are logged and left
// out. Texts may carry parameters "{0}", "{1}", filled by Format.
// Meant for the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/text/Culture.h"

namespace platform {

namespace detail {
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

template <class T>
std::string FormatArgument(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
  else if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
  else if constexpr (std::is_integral_v<T>) return Invariant::FormatInteger(static_cast<int64_t>(value));
  else if constexpr (std::is_floating_point_v<T>) return Invariant::Format(value);
  else static_assert(sizeof(T) == 0, "Format takes texts and numbers");
}
}  // namespace detail

class Localization {
 public:
  static constexpr std::string_view FALLBACK_LANGUAGE = "EN";
  static constexpr std::string_view DEFAULT_SHEET = "UI";

  Localization();
  ~Localization();
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // The process-wide tables the game and the framework read.
  static Localization& Shared();

  // Loads every *.json file of the folder as a sheet, by name order; answers how many
  // loaded. A missing folder is logged and loads nothing.
  size_t LoadFromDirectory(const std::filesystem::path& folder);
  // Replaces the sheet with the tables of the JSON text; false, keeping what was there,
  // when the text is not a JSON object.
  bool LoadSheet(std::string_view sheet, std::string_view jsonText);
  bool HasSheet(std::string_view sheet) const;

  // An empty sheet means the default sheet. An empty key answers an empty text.
  std::string GetText(std::string_view key, std::string_view sheet = {}) const;
  // The same without a copy: the stored text, or the key itself when there is none. It
  // lives until the sheets are loaded again.
  std::string_view TextView(std::string_view key, std::string_view sheet = {}) const;
  // Whether the current or the fallback language has a text for the key.
  bool HasText(std::string_view key, std::string_view sheet = {}) const;

  // False, with the language unchanged, for a language no sheet holds.
  bool SetLanguage(std::string_view language);
  const std::string& CurrentLanguage() const { return _language; }
  const std::vector<std::string>& Languages() const { return _languages; }
  void SetFallbackLanguage(std::string_view language) { _fallback = language; }
  const std::string& FallbackLanguage() const { return _fallback; }
  void SetDefaultSheet(std::string_view sheet) { _defaultSheet = sheet; }
  const std::string& DefaultSheet() const { return _defaultSheet; }

  // Told the new language after each change, in the order of subscription.
  using LanguageChanged = std::function<void(const std::string& language)>;
  // Told each change of language until the connection ends. A listener that changes the
  // language again starts a newer round, and the round it interrupted stops there.
  Connection AddLanguageChangedListener(LanguageChanged listener);

  // "{0}" and "{1}" replaced by the arguments, "{{" and "}}" written as braces. Numbers
  // are written invariantly; format them with the culture first where the player reads
  // them. A placeholder without an argument stays as it is and is logged.
  static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);
  template <class... Args>
  static std::string Format(std::string_view pattern, const Args&... arguments) {
    if constexpr (sizeof...(Args) == 0) {
      return FormatViews(pattern, nullptr, 0);
    } else {
      const std::string texts[] = {detail::FormatArgument(arguments)...};
      std::string_view views[sizeof...(Args)];
      for (size_t i = 0; i < sizeof...(Args); ++i) views[i] = texts[i];
      return FormatViews(pattern, views, sizeof...(Args));
    }
  }

 private:
  struct Sheet {
    std::string name;
    std::vector<std::pair<std::string, detail::TextTable>> languages;
    const detail::TextTable* Table(std::string_view language) const;
  };
  static std::string FormatViews(std::string_view pattern, const std::string_view* arguments, size_t count);
  const Sheet* FindSheet(std::string_view sheet) const;
  const std::string* Find(const Sheet& sheet, std::string_view key) const;
  void RebuildLanguages();
  void Notify();

  std::vector<std::unique_ptr<Sheet>> _sheets;  // in load order
  std::vector<std::string> _languages;
  std::string _language{FALLBACK_LANGUAGE};
  std::string _fallback{FALLBACK_LANGUAGE};
  std::string _defaultSheet{DEFAULT_SHEET};
  mutable std::unordered_set<std::string> _warned;
  ListenerList<const std::string&> _listeners;
};

}  // namespace platform
