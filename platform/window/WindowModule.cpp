/*
 * Wraps a WindowHost behind the module's virtual interface and hands it out through one exported C
 * function.
 */
#include "platform/window/WindowModule.h"

#include "platform/window/WindowHost.h"

namespace platform::window {
namespace {

class ModuleHost final : public IWindowModuleHost {
 public:
  explicit ModuleHost(Engine& engine) : _host(engine) {}
  bool Open(std::string& error) override { return _host.Open(WindowSettings{}, error); }
  bool Step(int fps) override { return _host.Step(fps); }
  bool Screenshot(const std::filesystem::path& file, std::string& error, const std::filesystem::path& regionsFile) override {
    return _host.Screenshot(file, error, regionsFile);
  }

 private:
  WindowHost _host;
};

}  // namespace
}  // namespace platform::window

// C linkage keeps the name unmangled, so dlsym finds it as WINDOW_MODULE_ENTRY spells it. The
// caller owns the returned host; a null engine gives null.
extern "C" platform::window::IWindowModuleHost* snake_window_module_create(platform::Engine* engine) {
  return engine ? new platform::window::ModuleHost(*engine) : nullptr;
}
