/*
 * Unpacks a zip of assets into memory, checks it against its manifest, and turns single entries
 * into sprites, atlases, templates or JSON on request. Open fills _entries from the archive first,
 * then reads the manifest, and last builds the index _byName, so each listed asset is matched to
 * bytes already held. A request goes through PathOf to a path, then to the getter for its kind,
 * which reads _entries. Sprites and atlases are also registered by runtime name, and those names
 * are recorded so that Unload can take them back. Pack writes the format that Open reads.
 */
#include "framework/kernel/assets/AssetBundle.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "framework/kernel/assets/BundleNames.h"
#include "platform/core/Log.h"

namespace framework {
namespace {

// Past this many bytes unpacked a bundle is refused rather than filling memory.
constexpr size_t MAX_UNPACKED_BYTES = size_t{256} << 20;

// Splits the path at each "/" and refuses an empty, "." or ".." part. For "a/../b" the second part
// is "..", which ends the loop with false; "a/" fails on the empty part after its last slash.
bool SafeEntryPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Owns the libarchive handle, so each early return in Open frees it.
struct ArchiveReader {
  archive* a = archive_read_new();
  ~ArchiveReader() { archive_read_free(a); }
};

la_ssize_t AppendToVector(archive*, void* data, const void* buffer, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(data);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  out->insert(out->end(), bytes, bytes + length);
  // libarchive takes the result as the number of bytes consumed, so the full length is reported.
  return static_cast<la_ssize_t>(length);
}

}  // namespace

// Open reads and Pack writes through these same keys, so a key changed here no longer matches
// bundles packed before.
void BundleManifest::Describe(platform::serial::Fields<BundleManifest>& f) {
  f("name", &BundleManifest::name);
  f("version", &BundleManifest::version);
  f("assets", &BundleManifest::assets);
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::span<const uint8_t> bytes, std::string& error) {
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  {
    // The reader works on the caller's bytes, which must stay alive until this block ends; after
    // it only the copies in _entries are used.
    ArchiveReader reader;
    // The seekable reader reads the central directory, so an archive cut short anywhere is refused.
    archive_read_support_format_zip_seekable(reader.a);
    if (archive_read_open_memory(reader.a, bytes.data(), bytes.size()) != ARCHIVE_OK) {
      error = std::string("not a bundle archive: ") + (archive_error_string(reader.a) ? archive_error_string(reader.a) : "");
      return nullptr;
    }
    size_t total = 0;
    archive_entry* entry = nullptr;
    while (true) {
      const int r = archive_read_next_header(reader.a, &entry);
      if (r == ARCHIVE_EOF) break;
      // Warnings are refused too: any result but ARCHIVE_OK or the end of the archive stops the
      // opening.
      if (r != ARCHIVE_OK) {
        error = std::string("broken archive: ") + (archive_error_string(reader.a) ? archive_error_string(reader.a) : "");
        return nullptr;
      }
      const char* name = archive_entry_pathname(entry);
      const std::string path = name ? name : "";
      // Directories are skipped before the path check, because their names may end in "/", which
      // SafeEntryPath refuses.
      if (archive_entry_filetype(entry) == AE_IFDIR) continue;
      if (archive_entry_filetype(entry) != AE_IFREG || !SafeEntryPath(path)) {
        error = "refused archive entry '" + path.substr(0, 200) + "'";
        return nullptr;
      }
      // Without this, emplace would silently keep the first of two entries with one path.
      if (bundle->_entries.count(path)) {
        error = "archive entry '" + path + "' appears twice";
        return nullptr;
      }
      std::vector<uint8_t> data;
      uint8_t buffer[16384];
      while (true) {
        const la_ssize_t n = archive_read_data(reader.a, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
          error = "broken archive entry '" + path + "': " +
                  (archive_error_string(reader.a) ? archive_error_string(reader.a) : "");
          return nullptr;
        }
        // The sum runs over all entries and counts bytes really unpacked, not sizes the archive
        // declares. It is checked before the insert, so the data kept never passes the limit.
        total += static_cast<size_t>(n);
        if (total > MAX_UNPACKED_BYTES) {
          error = "the bundle unpacks to more than " + std::to_string(MAX_UNPACKED_BYTES >> 20) + " MiB";
          return nullptr;
        }
        data.insert(data.end(), buffer, buffer + n);
      }
      bundle->_entries.emplace(path, std::move(data));
    }
  }

  auto manifestEntry = bundle->_entries.find(MANIFEST);
  if (manifestEntry == bundle->_entries.end()) {
    error = "the bundle has no " + std::string(MANIFEST);
    return nullptr;
  }
  platform::serial::Json json;
  const std::string text(manifestEntry->second.begin(), manifestEntry->second.end());
  if (platform::serial::Result r = platform::serial::ParseText(text, json); !r.ok()) {
    error = "unreadable manifest: " + r.error();
    return nullptr;
  }
  if (platform::serial::Result r = platform::serial::Populate(bundle->_manifest, json); !r.ok()) {
    error = "unreadable manifest: " + r.error();
    return nullptr;
  }
  // The name becomes part of each runtime name, "Bundles/<name>/<path>".
  if (!IsPlainBundleName(bundle->_manifest.name)) {
    error = "the manifest names no plain bundle name";
    return nullptr;
  }
  for (const std::string& path : bundle->_manifest.assets) {
    // Lookups lower-case the name asked for, so a path with capitals could never be matched.
    // Entries the manifest leaves out are accepted, but only Bytes reaches them.
    if (path != ToLowerAscii(path) || !bundle->_entries.count(path) || path == MANIFEST) {
      error = "the manifest lists '" + path.substr(0, 200) + "', which the archive does not hold in lower case";
      return nullptr;
    }
    // Paths may share a name: "a/gem.png" and "a/gem.json" both go under "gem", and equal keys
    // keep the manifest's order.
    bundle->_byName.emplace(BundleAssetName(path), path);
  }
  return bundle;
}

// Does not compare the manifest with the files: a listed asset absent from files gives an archive
// that Open refuses, and so does a "manifest.json" among the files, since that entry then appears
// twice.
std::vector<uint8_t> AssetBundle::Pack(const BundleManifest& manifest,
                                       const std::map<std::string, std::vector<uint8_t>>& files) {
  std::vector<uint8_t> out;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_bytes_in_last_block(a, 1);  // no padding after the central directory
  archive_write_open(a, &out, nullptr, AppendToVector, nullptr);
  const std::string manifestText = platform::serial::WriteText(manifest);
  auto add = [&](const std::string& path, const uint8_t* data, size_t size) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, path.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    // Open accepts regular files only, so the type has to be set.
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(a, entry);
    if (size) archive_write_data(a, data, size);
    archive_entry_free(entry);
  };
  add(std::string(MANIFEST), reinterpret_cast<const uint8_t*>(manifestText.data()), manifestText.size());
  for (const auto& [path, data] : files) add(path, data.data(), data.size());
  // Closing writes the central directory through AppendToVector, so out is whole only after this.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

// Destruction unregisters nothing; only Unload(true) takes runtime names back.
AssetBundle::~AssetBundle() = default;

bool AssetBundle::Contains(std::string_view name) const {
  if (!_loaded) return false;
  const std::string lower = ToLowerAscii(name);
  if (std::find(_manifest.assets.begin(), _manifest.assets.end(), lower) != _manifest.assets.end()) return true;
  return _byName.count(lower) > 0;
}

// A full path matches whatever its extension, which is why the getters check the ending again. A
// bare name gives the first path in manifest order with the extension asked for.
const std::string* AssetBundle::PathOf(std::string_view name, std::string_view extension) const {
  const std::string lower = ToLowerAscii(name);
  for (const std::string& path : _manifest.assets)
    if (path == lower) return &path;
  auto [first, last] = _byName.equal_range(lower);
  for (auto it = first; it != last; ++it)
    if (EndsWith(it->second, extension)) return &it->second;
  return nullptr;
}

// The pointer leads into _entries, so it dangles after Unload or once the bundle is gone.
const std::vector<uint8_t>* AssetBundle::Bytes(std::string_view path) const {
  auto it = _entries.find(path);
  return it == _entries.end() ? nullptr : &it->second;
}

std::string AssetBundle::RuntimeName(const std::string& path) const {
  return std::string(RUNTIME_PREFIX) + _manifest.name + "/" + path;
}

std::shared_ptr<const platform::serial::Json> AssetBundle::JsonAt(const std::string& path) const {
  const std::vector<uint8_t>* bytes = Bytes(path);
  if (!bytes || !EndsWith(path, ".json")) return nullptr;
  auto json = std::make_shared<platform::serial::Json>();
  const std::string text(bytes->begin(), bytes->end());
  if (platform::serial::Result r = platform::serial::ParseText(text, *json); !r.ok()) {
    platform::Log::Error("#AssetManager# bundle '" + Name() + "': '" + path + "' is not valid JSON: " + r.error());
    return nullptr;
  }
  return json;
}

// Registers a copy of the bytes, so the image outlives _entries. The size is read first, and a PNG
// without one registers nothing.
std::shared_ptr<const platform::Sprite> AssetBundle::SpriteAt(const std::string& path) {
  const std::vector<uint8_t>* bytes = Bytes(path);
  if (!bytes || !EndsWith(path, ".png")) return nullptr;
  auto size = platform::PngSize(*bytes);
  if (!size) return nullptr;
  const std::string name = RuntimeName(path);
  platform::RuntimeImages::Register(name, std::make_shared<const std::vector<uint8_t>>(*bytes));
  _registeredImages.push_back(name);
  return std::make_shared<const platform::Sprite>(platform::Sprite{name, *size});
}

// The table and its image share a stem: "x/gems.json" needs "x/gems.png". Both are registered
// under the name without extension, and only after the table has parsed.
std::shared_ptr<const platform::SpriteAtlas> AssetBundle::AtlasAt(const std::string& path) {
  auto json = JsonAt(path);
  const std::string stem = path.substr(0, path.size() - std::string_view(".json").size());
  const std::vector<uint8_t>* image = Bytes(stem + ".png");
  if (!json || !image || !json->is_object() || !json->contains("sprites")) return nullptr;
  auto atlas = platform::SpriteAtlas::FromJson(RuntimeName(stem), *json);
  if (!atlas) return nullptr;
  platform::RuntimeImages::Register(atlas->Name(), std::make_shared<const std::vector<uint8_t>>(*image));
  platform::SpriteAtlas::Register(atlas);
  _registeredImages.push_back(atlas->Name());
  _registeredAtlases.push_back(atlas->Name());
  return atlas;
}

// Registers nothing, so Unload has nothing to take back for templates.
std::shared_ptr<const platform::Template> AssetBundle::TemplateAt(const std::string& path) const {
  auto json = JsonAt(path);
  if (!json || !json->is_object() || !json->contains("object")) return nullptr;
  return std::make_shared<const platform::Template>(RuntimeName(path), json);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    for (const std::string& name : _registeredImages) platform::RuntimeImages::Unregister(name);
    for (const std::string& name : _registeredAtlases) platform::SpriteAtlas::Unregister(name);
  }
  // Cleared in both cases, so an Unload(true) after an Unload(false) no longer removes these
  // names. The manifest is kept, and Name and Version still answer.
  _registeredImages.clear();
  _registeredAtlases.clear();
  _entries.clear();
  _loaded = false;
}

}  // namespace framework
