/*
 * Texts are loaded from JSON into per-language hash tables, looked up with a fallback chain, and
 * filled with numbered arguments. Loading builds a sheet aside, swaps it into _sheets, then
 * rebuilds _languages, which SetLanguage consults to decide what it accepts. A lookup resolves the
 * sheet first, then tries the current and the fallback language in that order, and ends at the key
 * itself. Changing the language stores it before the listeners run, so a listener that asks for
 * texts already gets the new ones. Formatting is static and shares no state with the tables.
 */
#include "platform/text/Localization.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/system/FileIo.h"

namespace platform {

// ---------------------------------------------------------------------------
// Tables

Localization::Localization() = default;
Localization::~Localization() = default;

Localization& Localization::Shared() {
  static Localization shared;
  return shared;
}

const detail::TextTable* Localization::Sheet::Table(std::string_view language) const {
  for (const auto& [name, table] : languages)
    if (name == language) return &table;
  return nullptr;
}

// The old sheet stays in place until the new one is complete, so the early return loses nothing.
// Rejected languages and texts do not fail the load: an object whose languages are all rejected
// still replaces the old sheet and answers true.
bool Localization::LoadSheet(std::string_view sheet, std::string_view jsonText) {
  const std::string where = "localisation sheet '" + std::string(sheet) + "'";
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  // ordered_json keeps the order of the file, which becomes the order of the languages.
  const auto json = nlohmann::ordered_json::parse(jsonText, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Error(where + ": not a JSON object of languages");
    return false;
  }
  auto loaded = std::make_unique<Sheet>();
  loaded->name = sheet;
  for (const auto& [language, entries] : json.items()) {
    if (!entries.is_object()) {
      Log::Error(where + ": language '" + language + "' is not an object of texts");
      continue;
    }
    detail::TextTable table;
    table.reserve(entries.size());
    for (const auto& [key, text] : entries.items()) {
      if (!text.is_string()) {
        Log::Warning(where + ", " + language + ": the text of '" + key + "' is not a string");
        continue;
      }
      table.emplace(key, text.get<std::string>());
    }
    loaded->languages.emplace_back(language, std::move(table));
  }
  // A reload takes over the old sheet's slot, so its place in load order, and with it the order of
  // Languages(), does not depend on how often it was loaded.
  auto it = std::find_if(_sheets.begin(), _sheets.end(), [&](const auto& s) { return s->name == sheet; });
  if (it != _sheets.end()) *it = std::move(loaded);
  else _sheets.push_back(std::move(loaded));
  RebuildLanguages();
  return true;
}

size_t Localization::LoadFromDirectory(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // Errors go to the error code instead of being thrown. One in the middle of the walk also ends
  // the loop, and the files found so far are then dropped.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (error) {
    Log::Warning("localisation: cannot read the folder '" + folder.string() + "': " + error.message());
    return 0;
  }
  // Directory iteration has no specified order; sorting makes load order, and thus the language
  // list, repeatable.
  std::sort(files.begin(), files.end());
  size_t loaded = 0;
  for (const auto& file : files) {
    std::string text;
    if (ReadWholeFile(file, text, error) != ReadResult::Ok) {
      Log::Error("localisation: cannot read '" + file.string() + "': " + error.message());
      continue;
    }
    if (LoadSheet(file.stem().string(), text)) ++loaded;
  }
  return loaded;
}

bool Localization::HasSheet(std::string_view sheet) const { return FindSheet(sheet) != nullptr; }

// Languages are listed once, in the order first met: sheets with EN, ES and then EN, FR give EN,
// ES, FR. The current language is not touched, even if its last table has just gone.
void Localization::RebuildLanguages() {
  _languages.clear();
  for (const auto& sheet : _sheets)
    for (const auto& entry : sheet->languages)
      if (std::find(_languages.begin(), _languages.end(), entry.first) == _languages.end())
        _languages.push_back(entry.first);
}

// The pointer stays good while other sheets are added, since each sheet is held by its own
// unique_ptr, but not once this sheet is reloaded.
const Localization::Sheet* Localization::FindSheet(std::string_view sheet) const {
  if (sheet.empty()) sheet = _defaultSheet;
  for (const auto& s : _sheets)
    if (s->name == sheet) return s.get();
  return nullptr;
}

// An empty text counts as missing, so a blank translation falls through to the fallback language.
// Null means neither language has a usable text.
const std::string* Localization::Find(const Sheet& sheet, std::string_view key) const {
  for (const std::string* language : {&_language, &_fallback})
    if (const detail::TextTable* table = sheet.Table(*language)) {
      auto it = table->find(key);
      if (it != table->end() && !it->second.empty()) return &it->second;
    }
  return nullptr;
}

std::string Localization::GetText(std::string_view key, std::string_view sheet) const {
  return std::string(TextView(key, sheet));
}

// On a miss the returned view is the caller's own key, so it lives only as long as the characters
// behind that key.
std::string_view Localization::TextView(std::string_view key, std::string_view sheet) const {
  if (key.empty()) return {};
  const Sheet* s = FindSheet(sheet);
  if (s)
    if (const std::string* text = Find(*s, key)) return *text;
  // The default name is resolved here too, so that a key asked for with no sheet and with "UI"
  // shares one id, such as "UI/UI_MISSING", and warns once.
  const std::string_view sheetName = sheet.empty() ? std::string_view(_defaultSheet) : sheet;
  std::string id(sheetName);
  id += '/';
  id += key;
  // The insertion succeeds only the first time. The set is not cleared by a reload or a change of
  // language, so a key warned about once stays quiet.
  if (_warned.insert(id).second)
    Log::Warning(s ? "localisation: no text for '" + std::string(key) + "' in sheet '" + std::string(sheetName) + "'"
                   : "localisation: no sheet '" + std::string(sheetName) + "' for '" + std::string(key) + "'");
  return key;
}

bool Localization::HasText(std::string_view key, std::string_view sheet) const {
  const Sheet* s = FindSheet(sheet);
  return s && !key.empty() && Find(*s, key);
}

// ---------------------------------------------------------------------------
// Language

bool Localization::SetLanguage(std::string_view language) {
  // Membership is tested before equality, so even the current language is refused while no sheet
  // holds it, as before anything is loaded.
  if (std::find(_languages.begin(), _languages.end(), language) == _languages.end()) return false;
  if (_language == language) return true;
  _language = language;
  Notify();
  return true;
}

Connection Localization::AddLanguageChangedListener(LanguageChanged listener) {
  return _listeners.Add(std::move(listener));
}

void Localization::Notify() {
  // Those added meanwhile are told from the next change on.
  const std::string language = _language;
  _listeners.ForEachLatest([&language](const LanguageChanged& callback) { callback(language); });
}

// ---------------------------------------------------------------------------
// Format

std::string Localization::Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  return FormatViews(pattern, arguments.begin(), arguments.size());
}

std::string Localization::FormatViews(std::string_view pattern, const std::string_view* arguments, size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Doubled braces are taken before placeholders: "{{0}} {0}" with 12 gives "{0} 12", as the
    // first 0 is by then plain text.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      size_t index = 0;
      // At most nine digits are read, so index stays within 999999999 and cannot overflow. With a
      // tenth digit the closing brace is not found and the text is copied as it stands.
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 9)
        index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
      // At least one digit is required, so "{}" and "{x}" are left as plain text.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
        if (index < count) {
          out += arguments[index];
        } else {
          Log::Warning("text format: no argument for {" + std::to_string(index) + "} in \"" + std::string(pattern) +
                       "\"");
          out.append(pattern, i, j - i + 1);
        }
        // i now rests on the closing brace, and the loop's own increment steps past it.
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace platform
