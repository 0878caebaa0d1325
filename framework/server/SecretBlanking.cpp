#include "framework/server/SecretBlanking.h"

#include "platform/serial/Serial.h"

namespace framework {

namespace {
// The push token: its last four characters tell tokens apart in a log, the rest stays out.
constexpr std::string_view TAILED_KEY = "token";
std::string Tail(const std::string& text) { return "…" + (text.size() > 4 ? text.substr(text.size() - 4) : text); }
}  // namespace

bool IsBlankedKey(std::string_view key) { return key == "session" || key == "id_user"; }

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
  }
}

std::string BlankedText(std::string_view text) {
  platform::serial::Json parsed;
  if (!platform::serial::ParseText(text, parsed).ok()) return std::string(text);
  BlankSecrets(parsed);
  return platform::serial::ToText(parsed);
}

}  // namespace framework
