#pragma once
// The host's choice of how each stand-in answers: a list of "name=behaviour" entries,
// either an object of texts ({"consent": "never"}) or the text form
// "consent=never,attribution=late:5" (the SNAKE_STAND_INS override). Behaviours are
// ScriptedBehaviour's texts. Later entries of the same name win.
#include <map>
#include <string>
#include <string_view>

#include "platform/sdk/ScriptedBehaviour.h"

namespace platform::sdk {

using StandInChoice = std::map<std::string, Behaviour, std::less<>>;

// Adds the entries of the text form to `choice`; false, with the reason in `why` and
// `choice` unchanged, for an entry without "=", an empty name or a behaviour that does
// not read. Blank entries are skipped.
bool ParseStandInChoice(std::string_view text, StandInChoice& choice, std::string& why);

}  // namespace platform::sdk
