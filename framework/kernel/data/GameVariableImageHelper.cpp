/*
 * Turns a server variable's value into a local picture path, taking the value as untrusted text.
 * Download reduces it to a plain file name, looks for that file and checks its header before
 * giving the path to the variable. Any miss goes on to DownloadImage, which checks the address
 * against the content server and ends with a log line, leaving the variable without a picture.
 * Settings must be injected or set first, or no address is accepted.
 */
#include "framework/kernel/data/GameVariableImageHelper.h"

#include <algorithm>

#include "framework/kernel/data/GameDataSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/system/PersistentFiles.h"

namespace framework {
namespace {

// Explicit ranges keep the answer independent of the locale, and bytes outside ASCII are refused.
bool FileNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// "scheme://authority" of an address, the authority ending at the first "/", "?" or "#";
// none without a scheme or with an empty host.
std::optional<std::string_view> Origin(std::string_view address) {
  const size_t scheme = address.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
  const size_t hostStart = scheme + 3;
  const size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string_view origin = address.substr(0, hostEnd);
  if (origin.size() == hostStart) return std::nullopt;
  return origin;
}

// The caller must guarantee four bytes from "at". Widening before the shift keeps a high first
// byte out of the sign bit of int; 00 00 01 00 gives 256.
uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

}  // namespace

void GameVariableImageHelper::Inject(platform::di::Container& container) {
  _serverSettings = container.TryResolve<CoreServerSettings>();
  if (!_serverSettings) _serverSettings = LoadServerSettings();
}

std::optional<std::string> GameVariableImageHelper::PictureFileName(std::string_view value) {
  const size_t separator = value.find_last_of("/\\");
  const std::string_view name = separator == std::string_view::npos ? value : value.substr(separator + 1);
  // A value ending in a separator leaves an empty name, and "." or ".." would name a folder.
  if (name.empty() || name == "." || name == ".." || name.size() > MAX_FILE_NAME) return std::nullopt;
  for (char c : name)
    if (!FileNameCharacter(c)) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> GameVariableImageHelper::PictureAddress(std::string_view base, std::string_view value) {
  const auto baseOrigin = Origin(base);
  if (!baseOrigin) return std::nullopt;
  // The cast makes bytes above 0x7F compare as large numbers; as signed chars they would be
  // negative and refused as control characters.
  for (char c : value)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == 0x7F) return std::nullopt;
  std::string address = std::string(base) + std::string(value);
  const auto origin = Origin(address);
  // The value must not lengthen the host (a base without a trailing "/") or bring an
  // authority of its own.
  if (!origin || *origin != *baseOrigin) return std::nullopt;
  return address;
}

bool GameVariableImageHelper::IsPng(std::span<const uint8_t> bytes) {
  static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: length, "IHDR", width, height.
  if (bytes.size() < 24 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return false;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  // Width is at byte 16 and height at 20, which is why 24 bytes are required above.
  return BigEndian32(bytes, 16) != 0 && BigEndian32(bytes, 20) != 0;
}

// The routine keeps a reference, so the variable must outlive it.
platform::Routine GameVariableImageHelper::Download(GameVariableModel& model) {
  const platform::PersistentFiles files;
  if (const auto name = PictureFileName(model.Value)) {
    if (auto bytes = files.ReadAllBytes(*name)) {
      const auto full = files.FullPath(*name);
      if (full && IsPng(*bytes)) {
        model.SetFinalImage(full->string());
        co_return;
      }
      platform::Log::Error("The saved picture " + *name + " of " + model.Name + " is not a PNG; fetching it again");
    }
  }
  co_await DownloadImage(model);
}

platform::Routine GameVariableImageHelper::DownloadImage(GameVariableModel& model) {
  // Without settings the base is empty, has no origin, and the check below refuses it.
  const std::string base = _serverSettings ? _serverSettings->S3URL() : std::string();
  if (!PictureAddress(base, model.Value)) {
    platform::Log::Error("Unable to download image " + model.Name + ": its address is not on the content server");
    co_return;
  }
  platform::Log::Error("Unable to download image " + model.Name + ": this build has no web requests");
  co_return;
}

}  // namespace framework
