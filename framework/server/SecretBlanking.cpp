#include "framework/server/SecretBlanking.h"

#include "platform/serial/Serial.h"

namespace framework {

bool IsBlankedKey(std::string_view key) { return key == "session" || key == "id_user"; }

void BlankSecrets(platform::serial::Json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : platform::serial::Members(value)) {
      if (IsBlankedKey(key))
        member = "";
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
