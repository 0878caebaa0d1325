#pragma once
// Whole-file reads and atomic whole-file writes. These answer error codes and never
// log: the callers know which file it was and why it matters.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// Missing: no entry at the path (nor a folder on its way). Refused: the entry is there
// but is no regular file (a folder, a FIFO, a device) or holds more than the limit.
// Failed: it could not be read (no permission, an I/O error).
enum class ReadResult { Ok, Missing, Refused, Failed };

inline constexpr std::size_t DEFAULT_MAX_READ_BYTES = std::size_t{256} << 20;

// Reads the whole file into `out`, following links; `error` says why when not Ok.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::error_code& error,
                         std::size_t maxBytes = DEFAULT_MAX_READ_BYTES);
ReadResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                         std::error_code& error, std::size_t maxBytes = DEFAULT_MAX_READ_BYTES);

// Replaces `target` so that a reader sees either the old content or the new, never a
// mix: the bytes go to a temporary file in the same folder, are flushed to disk and
// the temporary is renamed over the target. The target's folder must exist. The file is
// readable and writable by its owner only: saved files hold what logs in as the player.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::error_code& error);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, std::error_code& error);

// The two steps of WriteFileAtomically, apart so a test can stop between them.
// WriteTemporaryFor answers the temporary's path, empty on failure (nothing is left
// behind then). CommitTemporary renames it over the target, or removes it on failure.
std::filesystem::path WriteTemporaryFor(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                        std::error_code& error);
bool CommitTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target,
                     std::error_code& error);

// Whether `path` is `folder` or lies under it, by whole path elements ("/a/bc" is not in
// "/a/b"). Both should be canonical: nothing here follows links or "..".
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// Temporaries are named "<target file name>.tmp-<pid>-<random>-<sequence>", beside the target.
inline constexpr std::string_view TEMPORARY_MARKER = ".tmp-";

// Removes the temporaries that interrupted saves of `target` left beside it; answers how
// many. Call it before this process saves `target`: it cannot tell another's save apart.
size_t RemoveStaleTemporaries(const std::filesystem::path& target);

// The same for every file under `folder`, at any depth: what any atomic save of this
// naming left there. Links are not followed. Call it once when a process takes the folder.
size_t RemoveStaleTemporariesUnder(const std::filesystem::path& folder);

// Creates `folder` and the folders missing on its way, each private to its owner (0700).
// Folders that already exist keep their mode.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error);

// Keeps `file` as it is now at "<file><suffix>", or "<file><suffix>-<n>" at the first free
// name: a second link to it (later atomic saves replace the name, not the content), or a
// copy where links cannot be made. Never replaces an entry. Answers the name it took,
// empty on failure.
std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view suffix,
                                    std::error_code& error);

}  // namespace platform
