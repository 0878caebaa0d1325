#pragma once
// Runs the game: sets up the platform from the options, loads the first scene and steps
// frames until the time is up or the game asks to quit.
#include <string>

#include "app/HostOptions.h"

namespace app {

// Returns the process exit code.
int RunHost(const HostOptions& options);

}  // namespace app
