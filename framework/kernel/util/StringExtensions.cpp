/*
 * Rewrites names with underscores and changes ASCII case; ToEnum in the header tries its text
 * through Upper and Lower.
 */
#include "framework/kernel/util/StringExtensions.h"

#include <cctype>

namespace framework {
namespace {
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
// std::isspace is undefined for negative values, hence the cast.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string StringExtensions::ToDashSeparated(std::string_view text) {
  if (text.size() < 2) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  out += text.front();
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    // White space becomes the underscore itself. In "my Level" the L follows a space, not a
    // lower-case letter, so the result is "my_Level" with a single underscore.
    if ((IsUpper(c) && IsLower(text[i - 1])) || IsSpace(c)) out += '_';
    if (!IsSpace(c)) out += c;
  }
  out += text.back();
  return out;
}

std::string StringExtensions::Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string StringExtensions::Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace framework
