#pragma once
// Fetches the pictures of "image" server variables and keeps a PNG copy in the
// persistent data folder, found again by file name on later runs.
//
// The variable's value is outside input, so the copy's name is only the text after its
// last "/" or "\" and must be a plain file name (letters, digits, ".", "_" and "-", at
// most 100 characters, not "." or ".."); any other value is never written to disk. A
// fetched picture is given to the variable as a sprite name: the path of its PNG copy.
// The picture's address is the content server's address plus the value, and must stay
// on that server's host. This build has no web requests, so a picture that is not on
// disk does not arrive and its getter answers the caller's default.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/server/CoreServerSettings.h"
#include "framework/kernel/data/GameVariableModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace framework {

class GameVariableImageHelper : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr size_t MAX_FILE_NAME = 100;

  void Inject(platform::di::Container& container) override;

  // Makes sure the variable has its picture: from disk when the copy is there, else from
  // the content server.
  platform::Routine Download(GameVariableModel& model);
  platform::Routine DownloadImage(GameVariableModel& model);

  // The copy's file name for a variable's value, or none when it must not be kept on disk.
  static std::optional<std::string> PictureFileName(std::string_view value);
  // base + value when that stays on the base's scheme and host; none otherwise.
  static std::optional<std::string> PictureAddress(std::string_view base, std::string_view value);
  // Whether the bytes start as a PNG picture with a size.
  static bool IsPng(std::span<const uint8_t> bytes);

  void SetServerSettings(std::shared_ptr<const CoreServerSettings> settings) { _serverSettings = std::move(settings); }

 private:
  std::shared_ptr<const CoreServerSettings> _serverSettings;
};

}  // namespace framework
