// The reminders' file as a start finds it: whatever it holds, reading it never throws, and
// after one more reminder is scheduled the next start reads back exactly what was kept.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/system/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::sdk::GameNotification;
  using platform::sdk::LocalNotificationFacility;
  static const std::filesystem::path folder = [] {
    platform::Log::SetEnabled(false);
    return std::filesystem::temp_directory_path() / ("snake-fuzz-reminders-" + std::to_string(::getpid()));
  }();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  platform::Application::SetPersistentDataPath(folder);
  std::ofstream(folder / LocalNotificationFacility::FILE_NAME, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  LocalNotificationFacility& device = LocalNotificationFacility::Shared();
  device.Reset();
  GameNotification next;
  next.Id = 1;
  next.Title = "fuzz";
  next.BadgeNumber = 2;
  device.Schedule(next);
  const std::vector<GameNotification> kept = device.Scheduled();
  if (kept.empty() || !(kept.back() == next)) std::abort();
  device.Reset();
  if (device.Scheduled() != kept) std::abort();
  device.Reset();
  return 0;
}
