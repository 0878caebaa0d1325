/*
 * Splits a form body at "&" and "=" and decodes keys and values only afterwards, so an escaped
 * "%26" stays inside its value.
 */
#include "framework/server/testing/FormFields.h"

#include <algorithm>

namespace framework::testing {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // An incomplete or non-hex escape is kept as it stands: "%41" becomes "A", while "%4" stays
      // "%4".
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> FormFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const size_t end = std::min(body.find('&'), body.size());
    const std::string_view pair = body.substr(0, end);
    const size_t equals = pair.find('=');
    // A pair without "=" is dropped; a repeated key keeps its last value.
    if (equals != std::string_view::npos)
      fields[FormDecode(pair.substr(0, equals))] = FormDecode(pair.substr(equals + 1));
    // Clamped because the last pair has no "&" after it.
    body.remove_prefix(std::min(end + 1, body.size()));
  }
  return fields;
}

}  // namespace framework::testing
