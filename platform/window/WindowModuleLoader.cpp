/*
 * Finds the window module's shared library next to the running executable, loads it and calls its
 * factory for a host the caller owns.
 */
#include "platform/window/WindowModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform::window {

std::unique_ptr<IWindowModuleHost> OpenWindowModule(Engine& engine, std::string& error) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the working directory stands in for the executable's.
  const std::filesystem::path file = (ec ? std::filesystem::current_path() : self.parent_path()) / SNAKE_WINDOW_MODULE;
  // Kept loaded for the rest of the process: the host's code lives in it.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds functions during the load, so an unresolved one fails here instead of at a
  // later call.
  if (!module) {
    const char* why = dlerror();
    error = "the window module does not load: " + std::string(why ? why : file.string());
    return nullptr;
  }
  auto create = reinterpret_cast<WindowModuleCreate>(dlsym(module, WINDOW_MODULE_ENTRY));
  if (!create) {
    error = "the window module '" + file.string() + "' has no entry point";
    return nullptr;
  }
  return std::unique_ptr<IWindowModuleHost>(create(&engine));
}

}  // namespace platform::window
