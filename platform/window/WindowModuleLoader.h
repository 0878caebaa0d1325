#pragma once
// Opens the window layer's module, which lies beside the executable, and makes its host
// for the engine. Only a run that wants a window calls this, so a headless one never
// loads the window, GL, audio or X libraries.
#include <memory>
#include <string>

#include "platform/window/WindowModule.h"

namespace platform::window {

// Null with error set when the module is missing or cannot load.
std::unique_ptr<IWindowModuleHost> OpenWindowModule(Engine& engine, std::string& error);

}  // namespace platform::window
