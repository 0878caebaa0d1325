#pragma once
// The host's choice of how each SDK stand-in answers for this run: the asset
// "Settings/StandIns" (name to behaviour text), then the environment's SNAKE_STAND_INS
// ("consent=never,attribution=late:5"), which wins. A name sets the default behaviour of
// every request of its stand-in; "name.part" one request kind only (StandInNames()).
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/StandInChoice.h"

namespace app {

// Every name the choice knows, in the order they apply.
std::vector<std::string> StandInNames();
// Sets the defaults the choice names; false, with the reason, for an unknown name (and
// nothing set).
bool ApplyStandInChoice(const platform::sdk::StandInChoice& choice, std::string& why);
// Reads the asset and the environment and applies both; false, with the reason, when
// either does not read or names an unknown stand-in.
bool UseStandIns(std::string& why);

}  // namespace app
