#pragma once
// Preferences kept in one JSON object file, key to plain string, integer or float, so a
// person or a script can read and edit it. The JSON value type tells int from float.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/system/Preferences.h"

namespace platform {

class FilePreferences : public MemoryPreferences {
 public:
  // The file's usual name inside the persistent data folder.
  static constexpr std::string_view FILE_NAME = "prefs.json";

  // Larger files are not read: no store of keys and short records comes near it.
  static constexpr std::size_t MAX_FILE_BYTES = std::size_t{32} << 20;

  // Loads `path`, first removing temporaries that interrupted saves left beside it. A
  // missing file is an empty store. A file that is no regular file, is over the limit,
  // or cannot be parsed is renamed aside to "<path>.corrupt-<unix seconds>", logged, and
  // the store starts empty; if it cannot be moved aside, Save refuses so it is never
  // overwritten. A file that exists but cannot be read (no permission, an I/O error) is
  // left alone and Save refuses too. Entries of other types (objects, wider integers, ...)
  // are not offered but kept as they are; before a save would replace or delete one,
  // the file is kept aside as well.
  explicit FilePreferences(std::filesystem::path path);

  // Writes the file atomically, only when something changed since the last write.
  // Values not saved are lost with the object: the host saves on pause and quit. A text
  // larger than MAX_FILE_BYTES fails as a failed write does (the load would refuse it).
  bool Save() override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::filesystem::path& Path() const { return _path; }
  // False when the file could not be read, or moved aside: saves would overwrite it.
  bool CanSave() const { return !_saveBlocked; }

 private:
  using Foreign = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

  void Load();
  void MoveAside(std::string_view reason);
  bool KeepForeignEntriesBeforeReplacing();

  std::filesystem::path _path;
  Foreign _foreign;            // entries this store cannot offer, written back unchanged
  bool _foreignDropped = false;  // one of them was deleted since the load
  bool _keptAside = false;
  bool _saveBlocked = false;
  bool _failureLogged = false;
};

}  // namespace platform
