/*
 * Holds one server variable as name, type and text, and converts the text when it is read. Each
 * getter first compares the type with the one it serves, and a mismatch logs an error and returns
 * the caller's default; no conversion between types is tried. The number and date getters then
 * parse strictly and fall back to the default in the same way. The picture getter does not parse:
 * it returns the path stored earlier by the image download.
 */
#include "framework/kernel/data/GameVariableModel.h"

#include <cctype>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"

namespace framework {
namespace {

// The casts matter because isspace is undefined for negative values. The result is a view into the
// caller's text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// One leading '+' is allowed, and no other sign after it ("+-5" is no number).
bool TakePlus(std::string_view& text) {
  // from_chars does not accept a leading plus, so it is removed here; a lone "+" leaves nothing
  // and fails.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  return !text.empty();
}

bool ParseLong(std::string_view text, int64_t& out) {
  text = Trim(text);
  if (!TakePlus(text)) return false;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12abc", "1.5" and "1,000" fail, as does a value too
  // large for 64 bits. The output is left untouched then.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// Thousands separators may stand among the digits of the whole part only.
bool ParseDouble(std::string_view text, double& out) {
  text = Trim(text);
  // A copy without the separators: "1,234.5" becomes "1234.5", while "1.2,3" is refused. Group
  // sizes are not checked, so "1,2" reads as 12.
  std::string plain;
  plain.reserve(text.size());
  bool inWholePart = true;
  for (char c : text) {
    if (c == ',') {
      if (!inWholePart) return false;
      continue;
    }
    if (c == '.' || c == 'e' || c == 'E') inWholePart = false;
    plain += c;
  }
  std::string_view number = plain;
  return TakePlus(number) && platform::Invariant::ParseDouble(number, out);
}

// The caller must make sure the range lies inside the text. Signs and spaces fail, unlike with a
// general number parser.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

// "yyyy-MM-dd HH:mm", nothing around it.
bool ParseDateMinutes(std::string_view text, DateTime& out) {
  // The length is tested first, which makes the fixed positions here and below valid to read.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return false;
  int year, month, day, hour, minute;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute))
    return false;
  // Digits checks form only, so "13" gets through as a month and TryMake has the last word. The
  // kind is Unspecified because the text names no time zone.
  return DateTime::TryMake(year, month, day, hour, minute, 0, 0, DateTimeKind::Unspecified, out);
}

}  // namespace

void GameVariableModel::Describe(platform::serial::Fields<GameVariableModel>& f) {
  f("name", &GameVariableModel::Name);
  f("type", &GameVariableModel::Type);
  f("value", &GameVariableModel::Value);
}

namespace {
// The second argument is the middle of the sentence and must end in a space, as the type is
// appended directly.
void WrongType(const GameVariableModel& v, const char* as) {
  platform::Log::Error("Trying to read " + v.Name + as + v.Type + ". Returning default value");
}
void Unparsable(const GameVariableModel& v) {
  platform::Log::Error("Unable to parse server value for " + v.Name + ", returning provided default value.");
}
}  // namespace

int64_t GameVariableModel::GetAsLong(int64_t defaultValue) const {
  if (Type != GameVariableType::TYPE_LONG) {
    WrongType(*this, " as an int variable, it's of type ");
    return defaultValue;
  }
  int64_t value;
  if (ParseLong(Value, value)) return value;
  Unparsable(*this);
  return defaultValue;
}

std::string GameVariableModel::GetAsString(const std::string& defaultValue) const {
  // Returned exactly as received, so an empty value is a valid answer and does not bring in the
  // default.
  if (Type == GameVariableType::TYPE_STRING) return Value;
  WrongType(*this, " as an string variable, it's of type ");
  return defaultValue;
}

DateTime GameVariableModel::GetAsDateTime(const DateTime& defaultValue) const {
  if (Type != GameVariableType::TYPE_DATETIME) {
    WrongType(*this, " as an DateTime variable, it's of type ");
    return defaultValue;
  }
  DateTime value;
  // The text is not trimmed, so a surrounding space that a number would tolerate gives the default
  // here.
  if (ParseDateMinutes(Value, value)) return value;
  Unparsable(*this);
  return defaultValue;
}

double GameVariableModel::GetAsDouble(double defaultValue) const {
  // A whole-number variable is not widened to double; it counts as a type mismatch.
  if (Type != GameVariableType::TYPE_FLOAT) {
    WrongType(*this, " as an double variable, it's of type ");
    return defaultValue;
  }
  double value;
  if (ParseDouble(Value, value)) return value;
  Unparsable(*this);
  return defaultValue;
}

std::string GameVariableModel::GetAsSprite(const std::string& defaultSprite) const {
  if (Type != GameVariableType::TYPE_IMAGE) {
    WrongType(*this, " as an sprite variable, it's of type ");
    return defaultSprite;
  }
  // Empty until SetFinalImage has been called, so reading before the download has finished gives
  // the default and an error line.
  if (!_finalImage.empty()) return _finalImage;
  platform::Log::Error("Unable to download image for " + Name + ", returning provided default value.");
  return defaultSprite;
}

}  // namespace framework
