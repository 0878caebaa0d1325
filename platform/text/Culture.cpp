/*
 * Turns numbers into text and back with std::to_chars and std::from_chars, which ignore the C
 * locale. Cultures are entries of one constant table, and the current one is an atomic pointer
 * into it. Culture formatting first produces plain digits with a point and then puts in its own
 * separators, while Invariant returns the plain digits. Parsing works on a local value and writes
 * the caller's variable only once the whole text has been accepted.
 */
#include "platform/text/Culture.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"

namespace platform {
namespace {

constexpr std::string_view NBSP = "\xC2\xA0";          // U+00A0
constexpr std::string_view NARROW_NBSP = "\xE2\x80\xAF";  // U+202F
constexpr int MAX_DECIMALS = 100;

// The invariant culture must stay first, because the initial current culture, InvariantCulture and
// the "invariant" alias all use index 0.
constexpr Culture CULTURES[] = {
    {"", ",", "."},      {"en-US", ",", "."}, {"en-GB", ",", "."},       {"de-DE", ".", ","},
    {"fr-FR", NARROW_NBSP, ","}, {"es-ES", ".", ","}, {"it-IT", ".", ","}, {"pt-BR", ".", ","},
    {"ru-RU", NBSP, ","}, {"tr-TR", ".", ","}, {"ja-JP", ",", "."},       {"zh-CN", ",", "."},
};

// Points only at table entries, which live as long as the program, so a reference from Current
// stays valid after another thread switches culture.
std::atomic<const Culture*> g_current{&CULTURES[0]};

// Folds only A to Z, by hand, so the process locale has no influence: "EN-us" matches "en-US".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

void CheckDecimals(int decimals) {
  if (decimals < 0 || decimals > MAX_DECIMALS)
    throw MisuseError("decimals must be within 0.." + std::to_string(MAX_DECIMALS) + ", not " +
                      std::to_string(decimals));
}

// Fixed notation with a point, without a minus sign when every digit is zero.
std::string Fixed(double value, int decimals) {
  // The longest result fits: the largest double has 309 digits before the point, and with a sign,
  // the point and 100 decimals that makes 411 of the 420 characters.
  std::array<char, 320 + MAX_DECIMALS> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                 decimals);
  std::string text(buffer.data(), ec == std::errc() ? end : buffer.data());
  // For example -0.001 with 2 decimals comes out as "-0.00" and becomes "0.00", while "-1.50"
  // keeps its sign because the search finds the 1.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// Digits with the separator between groups of three, from the right.
void AppendGrouped(std::string& out, std::string_view digits, std::string_view separator) {
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A separator goes in where the digits left are a multiple of three: "1234567" gets one with 6
    // left and one with 3 left. The i > 0 test keeps "123456" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
}

// The decimal digits of |value|, also for the most negative value.
std::string_view Magnitude(int64_t value, std::array<char, 24>& buffer) {
  // Negating as unsigned avoids signed overflow: the lowest int64_t has no positive counterpart,
  // but here it wraps to 9223372036854775808. The returned view points into the caller's buffer,
  // which must outlive it.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
  (void)ec;
  return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
bool ParseFloating(std::string_view text, T& out) {
  // These names are matched exactly, case included, before the digit check below, which would
  // refuse them.
  if (text == "NaN") {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (text == "Infinity" || text == "+Infinity" || text == "-Infinity") {
    out = text[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  std::string_view body = text;
  // from_chars takes a leading minus but no plus, so the plus is removed here. After a plus, first
  // stays 0 and a minus is no longer skipped, which is why "+-1" is refused.
  const bool plus = !body.empty() && body[0] == '+';
  if (plus) body.remove_prefix(1);
  // from_chars would also take "inf", "nan" and friends; a number starts with a digit
  // or a point after its one sign.
  const size_t first = !plus && !body.empty() && body[0] == '-' ? 1 : 0;
  if (body.size() <= first || !(IsDigit(body[first]) || body[first] == '.')) return false;
  T value{};
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so the end must be checked as well:
  // "1.2.3" stops after "1.2" and "1e" after "1". "1e999" fails through the error code.
  if (ec != std::errc() || end != body.data() + body.size()) return false;
  out = value;
  return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out) {
  std::string_view body = text;
  const bool plus = !body.empty() && body[0] == '+';
  if (plus) body.remove_prefix(1);
  const size_t first = !plus && !body.empty() && body[0] == '-' ? 1 : 0;
  if (body.size() <= first || !IsDigit(body[first])) return false;
  // Parsed as T, so the range check is that of the caller's type: 2147483648 fits int64_t but is
  // refused for a 32-bit int.
  T value{};
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc() || end != body.data() + body.size()) return false;
  out = value;
  return true;
}

template <class T>
std::string Shortest(T value) {
  if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
  std::array<char, 64> buffer;
  // Without a precision, to_chars writes the fewest digits that read back as the same T. That is
  // why T stays float for floats: 0.2f widened to double would print as 0.20000000298023224.
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;
  return std::string(buffer.data(), end);
}

}  // namespace

// ---------------------------------------------------------------------------
// Culture

const Culture& Culture::Current() { return *g_current.load(std::memory_order_acquire); }

const Culture& Culture::InvariantCulture() { return CULTURES[0]; }

const Culture* Culture::Find(std::string_view name) {
  if (EqualsIgnoringCase(name, "invariant")) return &CULTURES[0];
  for (const Culture& c : CULTURES)
    if (EqualsIgnoringCase(c._name, name)) return &c;
  return nullptr;
}

bool Culture::SetCurrent(std::string_view name) {
  const Culture* c = Find(name);
  // An unknown name returns before the store, so the current culture is untouched.
  if (!c) return false;
  g_current.store(c, std::memory_order_release);
  return true;
}

std::vector<std::string_view> Culture::Names() {
  std::vector<std::string_view> names;
  for (const Culture& c : CULTURES) names.push_back(c._name);
  return names;
}

std::string Culture::FormatInteger(int64_t value, bool grouping) const {
  std::array<char, 24> buffer;
  const std::string_view digits = Magnitude(value, buffer);
  std::string out;
  // Room for the widest separator, 3 bytes per group: 19 digits take 6 separators, so 1 + 19 + 18
  // = 38 bytes against 39 reserved.
  out.reserve(digits.size() * 2 + 1);
  if (value < 0) out += '-';
  if (grouping) AppendGrouped(out, digits, _group);
  else out += digits;
  return out;
}

std::string Culture::FormatNumber(double value, int decimals, bool grouping) const {
  CheckDecimals(decimals);
  if (!std::isfinite(value)) return NonFinite(value);
  const std::string fixed = Fixed(value, decimals);
  std::string_view rest = fixed;
  std::string out;
  out.reserve(fixed.size() * 2);
  // The sign is taken off before grouping because AppendGrouped counts characters: "-123" would
  // otherwise become "-,123".
  if (!rest.empty() && rest[0] == '-') {
    out += '-';
    rest.remove_prefix(1);
  }
  const size_t point = rest.find('.');
  // With 0 decimals there is no point; substr then takes the whole text, and the decimal part
  // below is skipped.
  const std::string_view whole = rest.substr(0, point);
  if (grouping) AppendGrouped(out, whole, _group);
  else out += whole;
  if (point != std::string_view::npos) {
    out += _decimal;
    out += rest.substr(point + 1);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Invariant

std::string Invariant::Format(double value) { return Shortest(value); }
std::string Invariant::Format(float value) { return Shortest(value); }

std::string Invariant::FormatInteger(int64_t value) {
  std::array<char, 24> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;
  return std::string(buffer.data(), end);
}

std::string Invariant::FormatFixed(double value, int decimals) {
  CheckDecimals(decimals);
  if (!std::isfinite(value)) return NonFinite(value);
  return Fixed(value, decimals);
}

bool Invariant::ParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
// Parsing straight to float rounds once; going through double could round twice and give a
// neighbouring value.
bool Invariant::ParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool Invariant::ParseInt(std::string_view text, int64_t& out) { return ParseInteger(text, out); }
bool Invariant::ParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }

}  // namespace platform
