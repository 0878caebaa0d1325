/*
 * Reads the number at the front of a text and ignores what follows it. Both readers check their
 * index against the length before each access, so the string_view needs no terminator. An empty
 * optional means no digits, which a caller can tell from a 0 that was read.
 */
#include "framework/meta/gacha/LeadingNumbers.h"

#include <charconv>
#include <limits>
#include <string>

namespace framework {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int64_t> ReadLeadingInteger(std::string_view text, bool hex) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  // The prefix counts only with a hex digit behind it: "0x10" gives 16, while "0xg" stays decimal,
  // reads the 0 and stops at the x.
  if (hex && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexValue(i + 2 < text.size() ? text[i + 2] : ' ') >= 0) {
    base = 16;
    i += 2;
  }
  // Accumulated as a negative number, which reaches the lowest value too.
  constexpr int64_t LOWEST = std::numeric_limits<int64_t>::lowest();
  int64_t value = 0;
  bool any = false;
  bool saturated = false;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    any = true;
    if (saturated) continue;
    // Tests for overflow before multiplying. At -922337203685477580 a next digit 8 still fits and
    // gives the lowest value; with 9 the bound becomes -922337203685477579, so the value
    // saturates.
    if (value < (LOWEST + digit) / base) {
      saturated = true;
      value = LOWEST;
      continue;
    }
    value = value * base - digit;
  }
  if (!any) return std::nullopt;
  // The lowest value has no positive counterpart, so negating it would overflow;
  // "9223372036854775808" therefore gives the largest int64_t.
  if (!negative) return value == LOWEST ? std::numeric_limits<int64_t>::max() : -value;
  return value;
}

std::optional<double> ReadLeadingDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j and moves i only after finding a digit, so "2e" and "2e+" both read 2.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  // from_chars reads no "+" and needs no locale.
  std::string number(text.substr(start, i - start));
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars leaves value unchanged in this case, so the answer is worked out from the text:
  // "1e-400" gives 0 and "-1e400" negative infinity.
  if (error == std::errc::result_out_of_range) {
    const bool negative = number[0] == '-';
    // Too small for a double reads 0, too large the infinity of its sign.
    const bool tiny = number.find_first_of("eE") != std::string::npos &&
                      number[number.find_first_of("eE") + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (error != std::errc()) return std::nullopt;
  (void)end;
  return value;
}

int32_t ClampToInt32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::lowest()) return std::numeric_limits<int32_t>::lowest();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace framework
