// The preferences file as the game finds it on disk: load, change, save, load again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/system/FilePreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    platform::Log::SetEnabled(false);
    auto path = std::filesystem::temp_directory_path() / ("snake-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  const auto file = folder / "prefs.json";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::string before;
  {
    platform::FilePreferences prefs(file);
    if (!prefs.CanSave()) return 0;
    prefs.SetString("fuzz", "written");
    if (!prefs.Save()) std::abort();
    for (auto& [key, value] : prefs.All()) before += key + '\n';
  }
  // What was saved reads back whole: the same keys and the new value.
  platform::FilePreferences again(file);
  std::string after;
  for (auto& [key, value] : again.All()) after += key + '\n';
  if (after != before || again.GetString("fuzz") != "written") std::abort();
  return 0;
}
