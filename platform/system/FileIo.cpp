/*
 * Reads whole files under a size limit, and replaces files so that a reader finds the old contents
 * or the new, never a part. A save goes through WriteTemporaryFor, which writes and syncs a
 * temporary beside the target, and CommitTemporary, which renames it into place and syncs the
 * folder. A save cut off in between leaves a temporary that the cleaning functions know by its
 * name alone, so the naming and IsTemporaryName must change together. The remaining functions
 * create private folders and keep copies without replacing anything.
 */
#include "platform/system/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

namespace platform {
namespace {

// Call it straight after the failed call, before another one can change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Owns one descriptor and closes it on every way out. Copying is forbidden because two owners
// would close the same number twice, and by then it could belong to another file.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }
  // Close reports errors that a silent close in the destructor would lose.
  bool Close(std::error_code& error) {
    int fd = _fd;
    // Cleared before the result of close is known, so the destructor does not close the number
    // again even when close fails.
    _fd = -1;
    if (::close(fd) != 0) {
      error = LastError();
      return false;
    }
    return true;
  }

 private:
  int _fd;
};

// Shared by the string and byte versions. On any result but Ok `out` is empty and `error` is set,
// so a caller never sees half a file.
template <class Buffer>
ReadResult ReadInto(const std::filesystem::path& path, Buffer& out, std::size_t maxBytes, std::error_code& error) {
  out.clear();
  error.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer; regular files ignore it.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    error = LastError();
    // ENOTDIR: a file stands where a folder of the path should be, so nothing is there.
    bool missing = error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    return missing ? ReadResult::Missing : ReadResult::Failed;
  }
  // Type and size are asked of the open descriptor and not of the path, so they describe the file
  // being read even if the name is replaced meanwhile.
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    error = LastError();
    return ReadResult::Failed;
  }
  if (S_ISDIR(info.st_mode)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return ReadResult::Refused;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::not_supported);
    return ReadResult::Refused;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = std::make_error_code(std::errc::file_too_large);
    return ReadResult::Refused;
  }
  // Only a hint: the loop reads to the end of the file, whatever size was reported.
  out.reserve(static_cast<size_t>(info.st_size));
  char chunk[16 * 1024];
  for (;;) {
    ssize_t n = ::read(file.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      out.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      error = std::make_error_code(std::errc::file_too_large);
      out.clear();
      return ReadResult::Refused;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  return ReadResult::Ok;
}

// write may take fewer bytes than asked, so the loop moves on by what was taken, and it repeats a
// call interrupted by a signal.
bool WriteAll(int fd, const std::uint8_t* data, size_t size, std::error_code& error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; failing here does not undo a finished rename, so
// errors are ignored (some file systems refuse fsync on folders).
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::error_code& error,
                         std::size_t maxBytes) {
  return ReadInto(path, out, maxBytes, error);
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                         std::error_code& error, std::size_t maxBytes) {
  return ReadInto(path, out, maxBytes, error);
}

// Returns the finished temporary's path, or an empty path with `error` set and no temporary left
// behind. It stands in the target's folder because rename is atomic only within one file system.
std::filesystem::path WriteTemporaryFor(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                        std::error_code& error) {
  static std::atomic<unsigned> sequence{0};
  // The pid alone repeats (process 1 in every container, reuse after a crash): a random
  // part per process and a retry on a taken name make a collision harmless.
  static const std::string processPart = [] {
    std::random_device device;
    char text[32];
    std::snprintf(text, sizeof text, "%d-%08x", static_cast<int>(::getpid()), device());
    return std::string(text);
  }();
  error.clear();
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = target;
    // For "prefs.json" in process 12 this gives a name such as "prefs.json.tmp-12-0a1b2c3d-0". The
    // sequence number moves on with each attempt, so a retry tries a new name.
    temporary += std::string(TEMPORARY_MARKER) + processPart + "-" +
                 std::to_string(sequence.fetch_add(1, std::memory_order_relaxed));
    // O_EXCL: never write through a file (or link) that happens to carry the name.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a taken name is worth another try; a missing folder or a lack of permission would fail
    // the same way each time.
    if (fd < 0 && errno != EEXIST) break;
  }
  Descriptor file(fd);
  if (file.Get() < 0) {
    error = LastError();
    return {};
  }
  bool ok = WriteAll(file.Get(), bytes.data(), bytes.size(), error);
  // The data must reach the disk before the rename does, or a power loss could leave the new name
  // on an empty or partial file.
  if (ok && ::fsync(file.Get()) != 0) {
    error = LastError();
    ok = false;
  }
  // Close comes first in the condition so that it runs even after a failed write, and its own
  // failure also counts as a failed save.
  ok = file.Close(error) && ok;
  if (!ok) {
    ::unlink(temporary.c_str());
    return {};
  }
  return temporary;
}

// Compares whole path elements, not characters: "/a/bc" is not inside "/a/b", while "/a/b/c" and
// "/a/b" itself are. It works on the text of the paths and does not look at the disk.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // A trailing separator on the folder shows up as one empty last element.
  return f == folder.end() || (f->empty() && std::next(f) == folder.end());
}

// The name alone decides, so a temporary still being written for this target would go too; call it
// when no save of the target is under way. A folder that can't be listed gives 0.
size_t RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(TEMPORARY_MARKER);
  std::error_code error;
  std::filesystem::directory_iterator it(target.has_parent_path() ? target.parent_path() : ".", error), end;
  size_t removed = 0;
  for (; !error && it != end; it.increment(error)) {
    if (!it->path().filename().string().starts_with(prefix)) continue;
    // Only what a save leaves: a file or a link, never a folder.
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

// "<name>.tmp-<pid>-<random hex>-<sequence>" as WriteTemporaryFor names them.
bool IsTemporaryName(std::string_view name) {
  // The last marker counts, since the target's own name may contain one. A name that starts with
  // its only marker has no target name before it and is rejected.
  const size_t marker = name.rfind(TEMPORARY_MARKER);
  if (marker == std::string_view::npos || marker == 0) return false;
  std::string_view rest = name.substr(marker + TEMPORARY_MARKER.size());
  // Parts are counted by dashes: "12-0a1b2c3d-0" has two and so three parts, while "1-2" has two
  // parts and is left alone. The final checks reject empty parts, as in "1--2".
  int parts = 1;
  for (char c : rest) {
    if (c == '-') ++parts;
    else if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return !rest.empty() && parts == 3 && rest.front() != '-' && rest.back() != '-' &&
         rest.find("--") == std::string_view::npos;
}

}  // namespace

size_t RemoveStaleTemporariesUnder(const std::filesystem::path& folder) {
  std::error_code error;
  // With no options set the walk does not enter linked folders, so nothing outside the tree is
  // removed. A link that itself carries a temporary name is unlinked.
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, error), end;
  size_t removed = 0;
  for (; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) continue;
    if (IsTemporaryName(it->path().filename().string()) && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// Each missing folder on the way is created with mode 0700; folders that exist keep the mode they
// have.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
  error.clear();
  std::filesystem::path path;
  for (const auto& part : folder) {
    path /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = LastError();
    return false;
  }
  // EEXIST is also what mkdir reports when a file has the name, so the end of the path is checked
  // to be a folder.
  if (!std::filesystem::is_directory(folder, error)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

// Leaves the original in place and returns the path of the copy. A hard link shares the contents,
// so the copy stays as it was only if the original is later replaced by rename and not written in
// place.
std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view suffix,
                                    std::error_code& error) {
  std::filesystem::path base = file;
  base += std::string(suffix);
  std::filesystem::path aside = base;
  // With suffix ".bad" the names tried are "x.bad", "x.bad-1" and so on up to "x.bad-99". Neither
  // link nor the copy replaces an existing file, so earlier copies are kept.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    error.clear();
    if (::link(file.c_str(), aside.c_str()) == 0) return aside;
    if (errno != EEXIST) {
      // No hard links here: a copy that refuses to replace does the same.
      if (std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, error)) return aside;
      if (error != std::errc::file_exists) return {};
    }
    aside = base;
    aside += "-" + std::to_string(attempt);
  }
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

// Takes over the temporary: afterwards it has become the target or, when the rename fails, has
// been deleted and the old target still stands.
bool CommitTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target,
                     std::error_code& error) {
  error.clear();
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = LastError();
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::error_code& error) {
  std::filesystem::path temporary = WriteTemporaryFor(target, bytes, error);
  return !temporary.empty() && CommitTemporary(temporary, target, error);
}

// Writes the characters as they are, with no terminator or newline added.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::error_code& error) {
  return WriteFileAtomically(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

}  // namespace platform
