/*
 * Splits script lines into words, reads numbers, booleans and vectors from them, and finds the
 * scene object a command names. ParseLine lends the error sink to the command while Parse runs.
 * The split records where each word starts and ParseFailed reports that column, so a command must
 * split its line before it reads words. The integer and boolean readers report bad input and leave
 * the output untouched, while ReadFloat and the vector parsers fall back to zero without a parse
 * error.
 */
#include "modules/guidance/commands/TxtCommandBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace modules::guidance {
namespace {

std::string_view TrimSpace(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Searches depth first, a parent before its children. An inactive object ends the search of its
// whole branch.
platform::SceneObject* FindActiveIn(platform::SceneObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == name) return &object;
  for (const auto& child : object.Children())
    if (platform::SceneObject* found = FindActiveIn(*child, name)) return found;
  return nullptr;
}

}  // namespace

std::string TxtParseError::Message() const {
  std::string where = "'" + launchId + "' " + (inMacrosText ? "macros text line " : "line ") + std::to_string(line);
  if (!macro.empty()) where += " (macro " + macro + ")";
  return "Script parse error in " + where + ", column " + std::to_string(column) + ": expected " + expected;
}

// Splits at every single space, so two spaces in a row give an empty word between them and later
// indices shift by one.
std::vector<std::string> TxtCommandBase::SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    const size_t space = line.find(' ', start);
    if (space == std::string_view::npos) {
      words.emplace_back(line.substr(start));
      return words;
    }
    words.emplace_back(line.substr(start, space - start));
    start = space + 1;
  }
}

// Works like SplitWords but turns each occurrence of span into "_" and notes where words start in
// the original line. For CLICK "My Button" 3 with the quoted part as span, the words are CLICK, _
// and 3, at columns 0, 6 and 18.
std::vector<std::string> TxtCommandBase::SplitKeepingColumns(std::string_view line, std::string_view span) {
  std::vector<std::string> words;
  _columns.clear();
  _lineLength = static_cast<int>(line.size());
  std::string word;
  int wordStart = 0;
  size_t i = 0;
  // The loop runs one step past the last character so that the end of the line closes the final
  // word.
  while (i <= line.size()) {
    if (i == line.size() || line[i] == ' ') {
      words.push_back(std::move(word));
      _columns.push_back(wordStart);
      word.clear();
      wordStart = static_cast<int>(i) + 1;
      ++i;
      continue;
    }
    // Checked before the character is copied, and the whole span is skipped at once, so spaces
    // inside it do not split the word.
    if (!span.empty() && line.compare(i, span.size(), span) == 0) {
      word += '_';
      i += span.size();
      continue;
    }
    word += line[i];
    ++i;
  }
  return words;
}

// The words are dropped here; what remains is the column record that the split leaves behind.
void TxtCommandBase::Parse(const std::string& line) { GetParsedLine(line); }

std::vector<std::string> TxtCommandBase::GetParsedLine(const std::string& line) {
  return SplitKeepingColumns(line, {});
}

bool TxtCommandBase::ParseLine(const std::string& line, TxtParseSink& sink) {
  // The sink belongs to the caller and is held just for this parse. A failure reported outside it
  // sets the flag but records no error.
  _sink = &sink;
  _failed = false;
  Parse(line);
  _sink = nullptr;
  return !_failed;
}

void TxtCommandBase::ParseFailed(size_t wordIndex, std::string_view expected) {
  _failed = true;
  if (!_sink || !_sink->errors) return;
  TxtParseError error = _sink->where;
  // A missing word has no column, so the error points just past the end of the line.
  const int column = wordIndex < _columns.size() ? _columns[wordIndex] : _lineLength;
  // Columns are stored from 0 and reported from 1: a word at 6 in a line that had 2 leading blanks
  // is reported at 9.
  error.column = _sink->columnBase + column + 1;
  error.expected = std::string(expected);
  _sink->errors->push_back(std::move(error));
}

bool TxtCommandBase::RequireWord(const std::vector<std::string>& words, size_t index, std::string_view expected) {
  if (index < words.size()) return true;
  ParseFailed(index, expected);
  return false;
}

bool TxtCommandBase::ReadWholeNumber(const std::vector<std::string>& words, size_t index, int32_t& value) {
  if (!RequireWord(words, index, "a whole number")) return false;
  std::string_view text = TrimSpace(words[index]);
  // std::from_chars accepts no plus sign, so "+5" has to lose it first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole word must be consumed: "12a" stops at the letter and fails, and a value beyond 32
  // bits fails through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    ParseFailed(index, "a whole number");
    return false;
  }
  value = parsed;
  return true;
}

bool TxtCommandBase::ReadBoolean(const std::vector<std::string>& words, size_t index, bool& value) {
  if (!RequireWord(words, index, "true or false")) return false;
  const std::string lower = Lower(TrimSpace(words[index]));
  if (lower == "true" || lower == "false") {
    value = lower == "true";
    return true;
  }
  ParseFailed(index, "true or false");
  return false;
}

bool TxtCommandBase::HasExactWord(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool TxtCommandBase::TryParseFloat(std::string_view text, float& value) {
  text = TrimSpace(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // With the plus removed, "+-5" would otherwise be read as -5.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  float parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // std::from_chars also reads "inf" and "nan", which the finite check turns away.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Unreadable text and a written 0 give the same result; use TryParseFloat where the difference
// matters.
float TxtCommandBase::ReadFloat(std::string_view word) {
  float value = 0;
  return TryParseFloat(word, value) ? value : 0.0f;
}

// Brackets are removed wherever they stand, then the rest is cut at commas: "(1,2,3)" gives 1, 2
// and 3, and "1,,3" keeps an empty middle part. There is at least one part, even for an empty
// field.
std::vector<std::string> TxtCommandBase::GetVectorNumbers(std::string_view field) {
  std::string cleaned;
  for (char c : field)
    if (c != '(' && c != ')') cleaned += c;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = cleaned.find(',', start);
    parts.push_back(cleaned.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

platform::Vec2 TxtCommandBase::ParseToVector2(std::string_view field) {
  const std::vector<std::string> parts = GetVectorNumbers(field);
  float x = 0, y = 0;
  // Too few parts are as unreadable as a bad number.
  if (parts.size() < 2 || !TryParseFloat(parts[0], x) || !TryParseFloat(parts[1], y)) {
    platform::Log::Error("Invalid Vector2 parse from field: " + std::string(field));
    return platform::Vec2(0);
  }
  return {x, y};
}

platform::Vec3 TxtCommandBase::ParseToVector3(std::string_view field) {
  const std::vector<std::string> parts = GetVectorNumbers(field);
  float x = 0, y = 0, z = 0;
  // One bad or missing part makes the whole vector zero, with no log entry; parts after the third
  // are ignored.
  if (parts.size() < 3 || !TryParseFloat(parts[0], x) || !TryParseFloat(parts[1], y) || !TryParseFloat(parts[2], z))
    return platform::Vec3(0);
  return {x, y, z};
}

void TxtCommandTargetable::Inject(platform::di::Container& container) {
  targetableService = container.TryResolve<ITargetableService>();
}

void TxtCommandTargetable::Parse(const std::string& line) { GetParsedLine(line); }

// Takes the first pair of quotes, with the quote marks, as the name, so a name with spaces counts
// as one word. A quote that is never closed is left as ordinary text.
std::vector<std::string> TxtCommandTargetable::GetParsedLine(const std::string& line) {
  _quotedName.clear();
  const size_t open = line.find('"');
  if (open != std::string::npos) {
    const size_t close = line.find('"', open + 1);
    if (close != std::string::npos) _quotedName = line.substr(open, close - open + 1);
  }
  return SplitKeepingColumns(line, _quotedName);
}

// A quoted name from the parsed line wins over the argument. The registry is asked first and the
// active scene objects second, so a registered key hides a scene object of the same name. Returns
// null, after logging, when neither knows the name.
platform::Transform* TxtCommandTargetable::ParseTarget(const std::string& targetName) {
  const std::string name = HasQuotedName() ? QuotedName() : targetName;
  Target = nullptr;
  if (targetableService)
    if (ITargetable* targetable = targetableService->GetTarget(name)) Target = targetable->Transform();
  if (!Target)
    if (platform::SceneObject* object = FindActiveObject(name)) Target = &object->GetTransform();
  if (!Target) platform::Log::Error("Command targetable: target not found " + name);
  // Kept so that TargetGone can still name the target once the object itself no longer exists.
  _targetName = name;
  return Target.Get();
}

// Meant to be asked again after a wait, since the target may be destroyed between two steps of a
// command.
bool TxtCommandTargetable::TargetGone(std::string_view command) const {
  if (Target.Get()) return false;
  platform::Log::Warning(std::string(command) + ": the target " + _targetName + " was destroyed; the command ends");
  return true;
}

// Takes the first match in scene order, then root order, so with duplicate names the later objects
// are not reached. Without a current engine the result is null.
platform::SceneObject* FindActiveObject(std::string_view name) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  for (platform::Scene* scene : engine->LoadedScenes())
    for (const auto& root : scene->RootObjects())
      if (platform::SceneObject* found = FindActiveIn(*root, name)) return found;
  return nullptr;
}

}  // namespace modules::guidance
