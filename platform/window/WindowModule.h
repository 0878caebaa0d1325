#pragma once
// The window layer as a module that the executable opens only when a window is wanted,
// so a headless run loads no window, GL, audio or X libraries. The module links none of
// the platform libraries: it runs on the executable's own engine.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {
class Engine;
}

namespace platform::window {

// Whether there is a display to open a window on ($DISPLAY or $WAYLAND_DISPLAY set).
inline bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

class IWindowModuleHost {
 public:
  virtual ~IWindowModuleHost() = default;
  // False with a message: no display, no GL 3.3 context, no font.
  virtual bool Open(std::string& error) = 0;
  // As WindowHost::Step: false once the window was asked to close.
  virtual bool Step(int fps) = 0;
  virtual bool Screenshot(const std::filesystem::path& file, std::string& error, const std::filesystem::path& regionsFile) = 0;
};

using WindowModuleCreate = IWindowModuleHost* (*)(Engine* engine);
// The module's one entry point, found by this name.
inline constexpr const char* WINDOW_MODULE_ENTRY = "snake_window_module_create";

}  // namespace platform::window
