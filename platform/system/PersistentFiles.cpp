/*
 * Turns a relative path into a full one inside a fixed root folder, and tests, reads, writes and
 * deletes files through that step. FullPath first works on the text alone, then asks the file
 * system where the result leads once links are followed; an empty answer stops the calling method
 * before it touches the file. The check is repeated on each call and nothing is cached.
 * KeepUnreadableAside stands apart: it takes a file path as given and does not compare it with a
 * root.
 */
#include "platform/system/PersistentFiles.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/FileIo.h"

namespace platform {
namespace {

// Returns nullopt_t so that a caller can log and answer empty in one return statement. The path
// goes through Printable because it may hold line breaks that would otherwise split the log entry.
std::nullopt_t Refuse(std::string_view relative, std::string_view why) {
  Log::Error("PersistentFiles: refused path '" + Printable(relative) + "' (" + std::string(why) + ")");
  return std::nullopt;
}

}  // namespace

PersistentFiles::PersistentFiles() : PersistentFiles(Application::PersistentDataPath()) {}

PersistentFiles::PersistentFiles(std::filesystem::path root) {
  std::error_code error;
  // Made absolute once, so a later change of the working directory does not move the root. If that
  // fails, the path is kept as given.
  _root = std::filesystem::absolute(root, error);
  if (error) _root = std::move(root);
}

std::optional<std::filesystem::path> PersistentFiles::FullPath(std::string_view relative) const {
  if (relative.empty()) return Refuse(relative, "empty");
  if (relative.find('\0') != std::string_view::npos) return Refuse(relative, "holds a NUL");
  if (relative.find('\\') != std::string_view::npos) return Refuse(relative, "holds a backslash");
  if (relative.front() == '/') return Refuse(relative, "absolute");

  // Resolved by hand, not by the file system, so ".." can never climb above the root.
  std::vector<std::string_view> segments;
  size_t start = 0;
  // The bound includes size() itself: after a trailing slash, start equals size(), substr gives an
  // empty segment, and the loop ends. For "a/../b.txt", "a" is pushed, ".." pops it, and "b.txt"
  // remains.
  while (start <= relative.size()) {
    size_t end = std::min(relative.find('/', start), relative.size());
    std::string_view segment = relative.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // Refused at the first step above the root, even if later segments would lead back in, as in
      // "../data/x" for a root named "data".
      if (segments.empty()) return Refuse(relative, "leaves the data folder");
      segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  if (segments.empty()) return Refuse(relative, "names the data folder itself");

  std::filesystem::path full = _root;
  for (auto segment : segments) full /= segment;

  // A link inside the folder may point out of it: compare where both really lead.
  std::error_code error;
  // The weak form accepts a path whose last parts do not exist yet, which a first write needs,
  // while still following links in the part that does exist.
  auto realRoot = std::filesystem::weakly_canonical(_root, error);
  // Skipped after a failure, since a second call that succeeded would clear the error before it is
  // tested.
  auto realFull = error ? std::filesystem::path() : std::filesystem::weakly_canonical(full, error);
  if (error) return Refuse(relative, "cannot be resolved: " + error.message());
  // The equality test catches a link that leads back to the root itself.
  if (!IsInsideFolder(realFull, realRoot) || realFull == realRoot)
    return Refuse(relative, "leads out of the data folder through a link");
  // The unresolved path is returned, so a link inside the folder stays a link for the caller;
  // Delete relies on this to act on the link and not on its target.
  return full;
}

bool PersistentFiles::Exists(std::string_view relative) const {
  auto full = FullPath(relative);
  std::error_code error;
  return full && std::filesystem::exists(*full, error);
}

template <class Buffer>
std::optional<Buffer> PersistentFiles::Read(std::string_view relative) const {
  auto full = FullPath(relative);
  if (!full) return std::nullopt;
  Buffer content;
  std::error_code error;
  switch (ReadWholeFile(*full, content, error)) {
    case ReadResult::Ok: return content;
    case ReadResult::Missing: return std::nullopt;
    // Both leave the switch to be logged below, while a missing file is an ordinary answer and has
    // returned already.
    case ReadResult::Refused:
    case ReadResult::Failed: break;
  }
  Log::Error("PersistentFiles: could not read '" + full->string() + "' (" + error.message() + ")");
  return std::nullopt;
}

std::optional<std::string> PersistentFiles::ReadAllText(std::string_view relative) const {
  return Read<std::string>(relative);
}

std::optional<std::vector<std::uint8_t>> PersistentFiles::ReadAllBytes(std::string_view relative) const {
  return Read<std::vector<std::uint8_t>>(relative);
}

bool PersistentFiles::WriteAllBytes(std::string_view relative, std::span<const std::uint8_t> bytes) const {
  auto full = FullPath(relative);
  if (!full) return false;
  std::error_code error;
  // The file is written only once its folders exist. The outcome is judged by error alone, so both
  // helpers have to set it when they fail.
  if (CreatePrivateFolders(full->parent_path(), error)) WriteFileAtomically(*full, bytes, error);
  if (error) {
    Log::Error("PersistentFiles: could not write '" + full->string() + "' (" + error.message() + ")");
    return false;
  }
  return true;
}

bool PersistentFiles::WriteAllText(std::string_view relative, std::string_view text) const {
  return WriteAllBytes(relative,
                       std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool PersistentFiles::Delete(std::string_view relative) const {
  auto full = FullPath(relative);
  if (!full) return false;
  std::error_code error;
  // Looks at the entry itself without following a link, so a link to a folder is not taken for a
  // folder: the link is removed and its target stays.
  auto status = std::filesystem::symlink_status(*full, error);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) {
    Log::Error("PersistentFiles: will not delete the folder '" + full->string() + "'");
    return false;
  }
  if (!std::filesystem::remove(*full, error)) {
    Log::Error("PersistentFiles: could not delete '" + full->string() + "' (" + error.message() + ")");
    return false;
  }
  return true;
}

std::filesystem::path KeepUnreadableAside(const std::filesystem::path& file, std::string_view owner,
                                          std::string_view why) {
  std::error_code error;
  std::filesystem::path aside = KeepCopyAside(file, ".unreadable", error);
  const std::string what = std::string(owner) + ": '" + Printable(file.string()) + "' does not read (" +
                           Printable(why, 300) + ")";
  // An empty name means that no copy was kept, and error then holds the reason. Either way one
  // error is logged.
  if (aside.empty())
    Log::Error(what + "; it could not be kept aside (" + error.message() + ")");
  else
    Log::Error(what + "; kept it aside as '" + Printable(aside.string()) + "' and going on with what did read");
  return aside;
}

}  // namespace platform
