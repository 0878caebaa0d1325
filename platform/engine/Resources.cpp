/*
 * Finds asset files under one root folder and loads them as JSON, templates, text or bytes. A load
 * checks the spelling of the path first, then Resolve checks where the file really lies once links
 * are followed. JSON, templates and typed assets share one cache keyed by type and path without
 * the added extension; text and bytes are read from disk on every call.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <sstream>

#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/system/FileIo.h"

#ifndef SNAKE_ASSETS_DIR
#define SNAKE_ASSETS_DIR "assets"
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {
// Found by a view of the path, so a look-up of a cached asset allocates nothing.
struct KeyLess {
  using is_transparent = void;
  // Either side may hold a string or a view; both are compared as views, so look-ups order keys
  // exactly as the map does.
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (a.first != b.first) return a.first < b.first;
    return std::string_view(a.second) < std::string_view(b.second);
  }
};
struct State {
  fs::path root;
  bool rootSet = false;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, KeyLess> cache;
};
State& S() {
  static State s;
  return s;
}

// Accepts only relative paths with forward slashes and no ".." part. Whole parts are compared:
// "a/../b" is refused, while "a..b" is a single part and passes.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  if (path.front() == '/') return false;
  size_t start = 0;
  // The bound includes size() because a trailing slash puts start there: "a/" ends with start at
  // 2, an empty last part and no further slash, which leaves the loop.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
  S().root = root;
  S().rootSet = true;
  // Cache keys hold no root, so entries from the old folder would otherwise answer for the new
  // one.
  ClearCache();
}

const fs::path& Resources::Root() {
  State& s = S();
  if (!s.rootSet) {
    // Consulted only when no root was set before the first use; an empty variable counts as
    // absent. The choice then stays until SetRoot replaces it.
    const char* env = std::getenv("SNAKE_ASSETS");
    s.root = env && *env ? fs::path(env) : fs::path(SNAKE_ASSETS_DIR);
    s.rootSet = true;
  }
  return s.root;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::string_view extension) {
  if (!SafeRelative(path)) {
    Log::Error("asset path refused: '" + Printable(path) + "'");
    return std::nullopt;
  }
  // The extension is appended to the text rather than replacing one, so "a.b" with ".json" becomes
  // "a.b.json".
  fs::path full = Root() / fs::path(std::string(path) + std::string(extension));
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) return std::nullopt;
  // Links must not lead out of the root either.
  fs::path canonicalRoot = fs::weakly_canonical(Root(), ec);
  // Both sides are resolved, so a root that is itself reached through a link still compares as the
  // parent of its files.
  fs::path canonicalFile = fs::weakly_canonical(full, ec);
  if (!IsInsideFolder(canonicalFile, canonicalRoot)) {
    Log::Error("asset path leaves the assets folder: '" + Printable(path) + "'");
    return std::nullopt;
  }
  return full;
}

bool Resources::Exists(std::string_view path) {
  if (!SafeRelative(path)) return false;
  std::error_code ec;
  // These are all the suffixes the loaders append, so the answer does not tell which loader fits
  // the file.
  for (const char* ext : {".json", "", ".bytes", ".txt"})
    if (fs::is_regular_file(Root() / fs::path(std::string(path) + ext), ec)) return true;
  return false;
}

// Returns null for a refused, missing, unreadable or malformed file. Failures are not cached, so
// the next call tries the disk again.
std::shared_ptr<const serial::Json> Resources::LoadJson(std::string_view path) {
  if (auto cached = Cached(typeid(serial::Json), path)) return std::static_pointer_cast<const serial::Json>(cached);
  auto file = Resolve(path, ".json");
  if (!file) return nullptr;
  auto text = ReadFile(*file);
  if (!text) return nullptr;
  auto json = std::make_shared<serial::Json>();
  serial::Result r = serial::ParseText(*text, *json);
  if (!r.ok()) {
    Log::Error("asset '" + std::string(path) + "' is not valid JSON: " + r.error());
    return nullptr;
  }
  Store(typeid(serial::Json), path, json);
  return json;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // The order decides between files of the same stem: with "notes.txt" and "notes.json" present,
  // "notes" yields the text file.
  for (const char* ext : {"", ".txt", ".json"}) {
    std::error_code ec;
    if (!SafeRelative(path)) return std::nullopt;
    if (!fs::is_regular_file(Root() / fs::path(std::string(path) + ext), ec)) continue;
    if (auto file = Resolve(path, ext)) return ReadFile(*file);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
  for (const char* ext : {"", ".bytes"}) {
    std::error_code ec;
    if (!SafeRelative(path)) return std::nullopt;
    // Absent candidates are skipped before Resolve; one that Resolve refuses is logged there and
    // the next suffix is tried.
    if (!fs::is_regular_file(Root() / fs::path(std::string(path) + ext), ec)) continue;
    if (auto file = Resolve(path, ext)) {
      auto text = ReadFile(*file);
      if (!text) return std::nullopt;
      return std::vector<uint8_t>(text->begin(), text->end());
    }
  }
  return std::nullopt;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  if (auto cached = Cached(typeid(Template), path)) return std::static_pointer_cast<const Template>(cached);
  auto json = LoadJson(path);
  if (!json) return nullptr;
  // The template receives the same parsed JSON that LoadJson cached, so one path can have an entry
  // for each of the two types.
  auto t = std::make_shared<Template>(std::string(path), json);
  Store(typeid(Template), path, t);
  return t;
}

std::vector<std::string> Resources::List(std::string_view folder) {
  std::vector<std::string> out;
  // An empty name means the root itself, which SafeRelative alone would refuse.
  if (!folder.empty() && !SafeRelative(folder)) return out;
  std::error_code ec;
  fs::path dir = Root() / fs::path(std::string(folder));
  // With the error code passed, a folder that cannot be opened gives an empty range instead of an
  // exception. Subfolders are not entered.
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Drops only the cache's own references: assets still held elsewhere live on, and the next load
// builds a separate object.
void Resources::ClearCache() { S().cache.clear(); }

std::shared_ptr<const void> Resources::Cached(std::type_index type, std::string_view path) {
  auto& cache = S().cache;
  auto it = cache.find(std::pair<std::type_index, std::string_view>(type, path));
  return it == cache.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, std::string_view path, std::shared_ptr<const void> value) {
  S().cache[{type, std::string(path)}] = std::move(value);
}

}  // namespace platform
