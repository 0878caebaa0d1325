#pragma once
// Copies of requests and replies for logs and analytics blank what logs a player in (the
// session, the user id under each of its names, a platform's one-time auth code), by key,
// at any depth, inside texts that hold JSON too, and in text that does not parse (a reply
// cut off midway) by its key and quotes; they keep only the last four characters of a
// push token. The request itself is never changed.
#include <string>
#include <string_view>

#include "platform/serial/Json.h"

namespace framework {

// Keys whose values never reach a log line or an analytics copy.
bool IsBlankedKey(std::string_view key);
// Sets every blanked member, however deep, to ""; text members are blanked as BlankedText.
void BlankSecrets(platform::serial::Json& value);
// The compact JSON of text with its secrets blanked; text that is not JSON with the value
// after each blanked key ("session":"…", also escaped inside a JSON text) emptied, up to
// its closing quote or the end of the text.
std::string BlankedText(std::string_view text);

}  // namespace framework
