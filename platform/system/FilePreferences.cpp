#include "platform/system/FilePreferences.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/serial/Context.h"
#include "platform/serial/Json.h"
#include "platform/system/FileIo.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::filesystem::path& path) {
  // Appended piecewise: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
  std::string out(1, '\'');
  out += path.string();
  out += '\'';
  return out;
}

// Widens through the shortest decimal form, so 0.1f is written as 0.1 rather than
// 0.10000000149011612, and reads back as the same float.
double ReadableDouble(float value) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double wide = value;
  std::from_chars(text, written.ptr, wide);
  return wide;
}

bool ToValue(const Json& json, MemoryPreferences::Value& out) {
  switch (json.type()) {
    case Json::value_t::string:
      out = json.get<std::string>();
      return true;
    case Json::value_t::number_integer: {
      auto v = json.get<std::int64_t>();
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
      out = static_cast<std::int32_t>(v);
      return true;
    }
    case Json::value_t::number_unsigned: {
      auto v = json.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
      out = static_cast<std::int32_t>(v);
      return true;
    }
    case Json::value_t::number_float: {
      auto v = static_cast<float>(json.get<double>());
      if (!std::isfinite(v)) return false;
      out = v;
      return true;
    }
    default:
      return false;
  }
}

// Renames without ever replacing an existing entry; false with errno set otherwise.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse a replace itself: check first.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path path) : _path(std::move(path)) {
  RemoveStaleTemporaries(_path);
  Load();
}

void FilePreferences::Load() {
  std::string text;
  std::error_code error;
  switch (ReadWholeFile(_path, text, error, MAX_FILE_BYTES)) {
    case ReadResult::Missing: return;
    case ReadResult::Refused:
      MoveAside(error == std::errc::file_too_large ? "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes"
                                                    : "is not a regular file");
      return;
    case ReadResult::Failed:
      // Nothing says the saves are damaged: keep them as they are and write nothing over them.
      _saveBlocked = true;
      Log::Error("Preferences file " + Quoted(_path) + " could not be read (" + error.message() +
                 "); the saves are left as they are and changes will not be saved");
      return;
    case ReadResult::Ok: break;
  }
  // Linear in the keys and bounded in depth. Its messages stay out of the log: they
  // quote the file's text.
  Json json;
  if (!serial::ParseText(text, json).ok()) {
    MoveAside("is not valid JSON (or nests deeper than " + std::to_string(serial::MAX_PARSE_DEPTH) + " levels)");
    return;
  }
  if (!json.is_object()) {
    MoveAside("does not hold a JSON object");
    return;
  }
  Values& values = MutableValues();
  std::string kept;
  for (auto& [key, item] : serial::Members(json)) {
    Value value;
    if (ToValue(item, value)) {
      values.insert_or_assign(key, std::move(value));
    } else {
      kept += kept.empty() ? "'" : ", '";
      kept += Printable(key, 80);
      kept += "'";
      _foreign.emplace_back(key, std::move(item));
    }
  }
  if (!kept.empty())
    Log::Warning("Preferences file " + Quoted(_path) +
                 ": entries that are not a string, a 32-bit integer or a finite float are kept as they are: " +
                 Printable(kept, 400));
}

void FilePreferences::DeleteKey(std::string_view key) {
  auto it = std::find_if(_foreign.begin(), _foreign.end(), [&](auto& entry) { return entry.first == key; });
  if (it != _foreign.end()) {
    _foreign.erase(it);
    _foreignDropped = true;
    MarkChanged();
  }
  MemoryPreferences::DeleteKey(key);
}

void FilePreferences::DeleteAll() {
  if (!_foreign.empty()) {
    _foreign.clear();
    _foreignDropped = true;
    MarkChanged();
  }
  MemoryPreferences::DeleteAll();
}

// A value this build could not read is about to be replaced or deleted: the file as it
// is now goes aside first (a second link to it, or a copy), once per load.
bool FilePreferences::KeepForeignEntriesBeforeReplacing() {
  bool replacing = _foreignDropped;
  for (auto& [key, item] : _foreign) replacing = replacing || All().contains(key);
  if (!replacing || _keptAside) return true;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
  std::error_code error;
  const std::filesystem::path aside = KeepCopyAside(_path, ".corrupt-" + std::to_string(seconds), error);
  const bool kept = !aside.empty();
  if (!kept) {
    if (!_failureLogged)
      Log::Error("Preferences file " + Quoted(_path) + ": could not keep a copy aside before replacing entries it " +
                 "could not read (" + error.message() + "), so changes will not be saved");
    _failureLogged = true;
    return false;
  }
  Log::Warning("Preferences file " + Quoted(_path) + ": kept a copy aside at " + Quoted(aside) +
               " before replacing entries it could not read");
  _keptAside = true;
  return true;
}

void FilePreferences::MoveAside(std::string_view reason) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path base = _path;
  base += ".corrupt-" + std::to_string(seconds);
  std::filesystem::path aside = base;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    if (RenameNoReplace(_path, aside)) {
      Log::Error("Preferences file " + Quoted(_path) + " " + std::string(reason) + "; moved it aside to " +
                 Quoted(aside) + " and started empty");
      return;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) break;
    aside = base;
    aside += "-";
    aside += std::to_string(attempt);
  }
  std::error_code error(errno, std::generic_category());
  _saveBlocked = true;
  Log::Error("Preferences file " + Quoted(_path) + " " + std::string(reason) + "; could not move it aside to " +
             Quoted(aside) + " (" + error.message() + "), so it is kept and changes will not be saved");
}

bool FilePreferences::Save() {
  if (_saveBlocked) return false;
  if (!Changed()) return true;

  if (!KeepForeignEntriesBeforeReplacing()) return false;
  // Keys are unique (a map's, then the kept entries not set since): appending stays linear.
  Json json = Json::object();
  for (auto& [key, value] : All()) {
    if (auto* s = std::get_if<std::string>(&value)) serial::AppendMember(json, key, *s);
    else if (auto* i = std::get_if<std::int32_t>(&value)) serial::AppendMember(json, key, *i);
    else serial::AppendMember(json, key, ReadableDouble(std::get<float>(value)));
  }
  for (auto& [key, item] : _foreign)
    if (!All().contains(key)) serial::AppendMember(json, key, item);
  std::string text;
  try {
    text = json.dump(2);
  } catch (const Json::type_error&) {
    Log::Warning("Preferences file " + Quoted(_path) + ": a string is not valid UTF-8; wrote it with replacements");
    text = json.dump(2, ' ', false, Json::error_handler_t::replace);
  }
  text += '\n';

  std::error_code error;
  // A file the next start would refuse to read is not written: it would cost every save.
  if (text.size() > MAX_FILE_BYTES) error = std::make_error_code(std::errc::file_too_large);
  else if (_path.has_parent_path()) CreatePrivateFolders(_path.parent_path(), error);
  if (error || !WriteFileAtomically(_path, text, error)) {
    // Logged once per run of failures: callers may save every frame.
    if (!_failureLogged) Log::Error("Preferences: could not write " + Quoted(_path) + " (" + error.message() + ")");
    _failureLogged = true;
    return false;
  }
  _failureLogged = false;
  ClearChanged();
  return true;
}

}  // namespace platform
