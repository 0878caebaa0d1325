#pragma once
// Copies of requests and replies for logs and analytics blank the player's session and
// user id, by key, at any depth, and keep only the last four characters of a push token.
// The request itself is never changed.
#include <string>
#include <string_view>

#include "platform/serial/Json.h"

namespace framework {

// Keys whose values never reach a log line or an analytics copy.
bool IsBlankedKey(std::string_view key);
// Sets every blanked member, however deep, to "".
void BlankSecrets(platform::serial::Json& value);
// The compact JSON of text with its secrets blanked; text that is not JSON as it is.
std::string BlankedText(std::string_view text);

}  // namespace framework
