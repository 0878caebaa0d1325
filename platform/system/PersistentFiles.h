#pragma once
// Files inside the persistent data folder, named by paths relative to it. Paths may
// come from outside input: one that would leave the folder (absolute, ".." above the
// root, through a symbolic link that points out, or holding '\' or NUL) is refused
// with a logged error and a false or empty answer.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PersistentFiles {
 public:
  // Rooted at Application::PersistentDataPath() as it is now.
  PersistentFiles();
  explicit PersistentFiles(std::filesystem::path root);

  const std::filesystem::path& Root() const { return _root; }

  bool Exists(std::string_view relative) const;
  // Empty when the file is missing (not logged) or cannot be read (logged).
  std::optional<std::string> ReadAllText(std::string_view relative) const;
  std::optional<std::vector<std::uint8_t>> ReadAllBytes(std::string_view relative) const;
  // Atomic replace; creates the folders on the way.
  bool WriteAllText(std::string_view relative, std::string_view text) const;
  bool WriteAllBytes(std::string_view relative, std::span<const std::uint8_t> bytes) const;
  // True when no file is left at the path (also when there was none). Folders are
  // not deleted.
  bool Delete(std::string_view relative) const;
  // The absolute path a relative path names, or empty when it is refused.
  std::optional<std::filesystem::path> FullPath(std::string_view relative) const;

 private:
  template <class Buffer>
  std::optional<Buffer> Read(std::string_view relative) const;

  std::filesystem::path _root;
};

// For a saved file that did not read whole: keeps it as it is at "<file>.unreadable"
// (KeepCopyAside) and logs one error naming the file, why, and where it went, so the
// feature can go on with what did read and save over the file. Answers the kept name,
// empty when it could not be kept (logged as well).
std::filesystem::path KeepUnreadableAside(const std::filesystem::path& file, std::string_view owner,
                                          std::string_view why);

}  // namespace platform
