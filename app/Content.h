#pragma once
// Registers what content can name (component types, scenes) before the first scene loads.
#include <string>

#include "app/HostOptions.h"
#include "platform/engine/Engine.h"

namespace app {

bool RegisterContent(platform::Engine& engine, const HostOptions& options, std::string& error);

}  // namespace app
