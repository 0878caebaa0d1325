#pragma once
// Whole-file reads and atomic whole-file writes. These answer error codes and never
// log: the callers know which file it was and why it matters.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into `out`. Missing means no entry at `path` (nor a folder on its way); anything else
// that stops the read (a folder, no permission, an I/O error) is Failed with `error`.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::error_code& error);
ReadResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                         std::error_code& error);

// Replaces `target` so that a reader sees either the old content or the new, never a
// mix: the bytes go to a temporary file in the same folder, are flushed to disk and
// the temporary is renamed over the target. The target's folder must exist.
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

// Temporaries are named "<target file name>.tmp-<pid>-<sequence>", beside the target.
inline constexpr std::string_view TEMPORARY_MARKER = ".tmp-";

}  // namespace platform
