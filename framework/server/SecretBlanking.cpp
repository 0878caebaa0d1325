#include "framework/server/SecretBlanking.h"

#include <array>

#include "platform/serial/Serial.h"

namespace framework {

namespace {

constexpr std::array<std::string_view, 6> BLANKED_KEYS = {"session", "id_user", "user_id", "idUser", "authCode", "lpid"};

// The push token: its last four characters tell tokens apart in a log, the rest stays out.
constexpr std::string_view TAILED_KEY = "token";
std::string Tail(const std::string& text) { return "…" + (text.size() > 4 ? text.substr(text.size() - 4) : text); }

bool LooksLikeJson(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

// Empties, in text that may not parse, the value after each blanked key. The key's quote
// tells how the text is escaped there: `"` at the top, `\"` inside a JSON text inside it,
// and so on; the value ends at a quote escaped the same way.
void BlankByKey(std::string& text, std::string_view key) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    if (at == 0 || text[at - 1] != '"') continue;
    size_t open = at - 1;  // the key's opening quote
    while (open > 0 && text[open - 1] == '\\') --open;
    const std::string quote = text.substr(open, at - open);  // backslashes, then '"'
    size_t after = at + key.size();
    if (text.compare(after, quote.size(), quote) != 0) continue;
    after += quote.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (after >= text.size() || text[after] != ':') continue;
    ++after;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    size_t end;
    if (text.compare(after, quote.size(), quote) == 0) {
      after += quote.size();
      end = after;
      // The closing quote: escaped exactly as the opening one, not more.
      for (;;) {
        end = text.find(quote, end);
        if (end == std::string::npos) {
          end = text.size();
          break;
        }
        size_t slashes = 0;
        while (end > after + slashes && text[end - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) break;
        end += 1;
      }
    } else {
      end = text.find_first_of(",}] \\\r\n", after);
      if (end == std::string::npos) end = text.size();
    }
    text.erase(after, end - after);
  }
}

std::string BlankedPlainText(std::string text) {
  for (std::string_view key : BLANKED_KEYS) BlankByKey(text, key);
  return text;
}

}  // namespace

bool IsBlankedKey(std::string_view key) {
  for (std::string_view blanked : BLANKED_KEYS)
    if (key == blanked) return true;
  return false;
}

void BlankSecrets(platform::serial::Json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : platform::serial::Members(value)) {
      if (IsBlankedKey(key))
        member = "";
      else if (key == TAILED_KEY && member.is_string())
        member = Tail(member.get<std::string>());
      else
        BlankSecrets(member);
    }
  } else if (value.is_array()) {
    for (auto& item : value) BlankSecrets(item);
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.find('"') != std::string::npos) value = BlankedText(text);
  }
}

std::string BlankedText(std::string_view text) {
  platform::serial::Json parsed;
  if (!LooksLikeJson(text) || !platform::serial::ParseText(text, parsed).ok())
    return BlankedPlainText(std::string(text));
  BlankSecrets(parsed);
  return platform::serial::ToText(parsed);
}

}  // namespace framework
