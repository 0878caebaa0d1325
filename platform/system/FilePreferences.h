#pragma once
// Preferences kept in one JSON object file, key to plain string, integer or float, so a
// person or a script can read and edit it. The JSON value type tells int from float.
#include <filesystem>
#include <string_view>

#include "platform/system/Preferences.h"

namespace platform {

class FilePreferences : public MemoryPreferences {
 public:
  // The file's usual name inside the persistent data folder.
  static constexpr std::string_view FILE_NAME = "prefs.json";

  // Loads `path`. A missing file is an empty store. A file that cannot be read or
  // parsed is renamed aside to "<path>.corrupt-<unix seconds>", logged, and the store
  // starts empty; if it cannot be moved aside, Save refuses so it is never overwritten.
  explicit FilePreferences(std::filesystem::path path);

  // Writes the file atomically, only when something changed since the last write.
  // Values not saved are lost with the object: the host saves on pause and quit.
  bool Save() override;

  const std::filesystem::path& Path() const { return _path; }

 private:
  void Load();
  void MoveAside(std::string_view reason);

  std::filesystem::path _path;
  bool _saveBlocked = false;
  bool _failureLogged = false;
};

}  // namespace platform
