/*
 * Turns a bundle name, address, hash and checksum into an opened bundle, from disk when possible
 * and otherwise through a transport. A request settles at once on a refused name or a usable
 * cached copy; otherwise it starts a transfer and returns. The first IsDone poll that finds the
 * transfer ended then runs Finish, which checks, opens and stores the bytes. Cached and downloaded
 * bytes pass through the same Check. A request keeps a plain pointer to its cache, so the cache
 * has to stay alive until the request is done or released.
 */
#include "framework/kernel/assets/BundleCache.h"

#include <zlib.h>

#include <filesystem>

#include "framework/kernel/assets/BundleNames.h"
#include "platform/core/Log.h"
#include "platform/system/FileIo.h"

namespace framework {
namespace {

// A transfer that has already ended: it lets a transport that reads synchronously hand back its
// bytes or error text through the asynchronous interface.
class FinishedFetch : public BundleFetch {
 public:
  FinishedFetch(std::vector<uint8_t> bytes, std::string error) : _bytes(std::move(bytes)), _error(std::move(error)) {}
  bool IsDone() const override { return true; }
  std::string Error() const override { return _error; }
  const std::vector<uint8_t>& Bytes() const override { return _bytes; }
  size_t BytesDownloaded() const override { return _bytes.size(); }

 private:
  std::vector<uint8_t> _bytes;
  std::string _error;
};

}  // namespace

std::string HashToHex(const BundleHash& hash) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : hash) {
    // High half first and two digits per byte, so 0x0a gives "0a" and the 16 bytes give 32
    // characters.
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

std::shared_ptr<BundleFetch> FileBundleTransport::Fetch(const std::string& url) {
  constexpr std::string_view SCHEME = "file://";
  if (url.rfind(SCHEME, 0) != 0) return std::make_shared<FinishedFetch>(std::vector<uint8_t>{}, "not a file address");
  std::vector<uint8_t> bytes;
  std::error_code ec;
  switch (platform::ReadWholeFile(std::filesystem::path(url.substr(SCHEME.size())), bytes, ec)) {
    case platform::ReadResult::Ok:
      return std::make_shared<FinishedFetch>(std::move(bytes), "");
    case platform::ReadResult::Missing:
      return std::make_shared<FinishedFetch>(std::vector<uint8_t>{}, "no such file");
    case platform::ReadResult::Refused:
    case platform::ReadResult::Failed:
      break;
  }
  return std::make_shared<FinishedFetch>(std::vector<uint8_t>{}, ec.message());
}

bool BundleRequest::IsDone() const {
  // Polling drives completion. Finish runs from this const method, which is why the result fields
  // are mutable, and _done keeps it from running twice.
  if (!_done && (!_fetch || _fetch->IsDone())) Finish();
  return _done;
}

float BundleRequest::Progress() const {
  // Finish is not run from here: a transfer that has ended still gives its own figure until IsDone
  // is polled. A request served from the cache reports 1 from the start.
  if (_done) return 1.0f;
  return _fetch ? _fetch->Progress() : 0.0f;
}

// 0 for a request served from the cache and after Release, since neither has a transfer.
size_t BundleRequest::BytesDownloaded() const { return _fetch ? _fetch->BytesDownloaded() : 0; }

// On a finished request this drops only the transfer; the opened bundle and the error stay
// readable. On an unfinished one, setting _done keeps a later IsDone from running Finish over the
// error set here.
void BundleRequest::Release() {
  if (!_done) {
    if (_fetch) _fetch->Cancel();
    _error = "released before it ended";
    _done = true;
  }
  _fetch.reset();
}

void BundleRequest::Finish() const {
  _done = true;
  if (!_fetch) {
    if (_error.empty()) _error = "no transfer";
    return;
  }
  if (std::string error = _fetch->Error(); !error.empty()) {
    _error = error;
    return;
  }
  std::string error;
  _bundle = BundleCache::Check(_name, _crc, _fetch->Bytes(), error);
  if (!_bundle) {
    _error = error;
    return;
  }
  // A failed write is only logged: the bundle is already open, so the request still succeeds and
  // just the saved copy is lost.
  if (!_cache->Store(_name, _hash, _fetch->Bytes()))
    platform::Log::Warning("#AssetManager# bundle '" + _name + "' arrived but could not be cached");
}

BundleCache::BundleCache(platform::PersistentFiles files, IBundleTransport& transport)
    : _files(std::move(files)), _transport(&transport) {}

std::string BundleCache::PathOf(const std::string& name, const BundleHash& hash) const {
  return std::string(FOLDER) + "/" + name + "/" + HashToHex(hash) + ".bundle";
}

std::shared_ptr<BundleRequest> BundleCache::Request(const std::string& name, const std::string& url,
                                                    const BundleHash& hash, uint32_t crc) {
  auto request = std::make_shared<BundleRequest>();
  request->_cache = this;
  request->_name = name;
  request->_url = url;
  request->_hash = hash;
  request->_crc = crc;
  // The name becomes a folder in PathOf, so it is checked before a path is built or a transfer
  // started. The refused request comes back done with an error, not as null.
  if (!IsPlainBundleName(name)) {
    request->_error = "refused bundle name";
    request->_done = true;
    return request;
  }
  if (auto cached = OpenCached(name, hash, crc)) {
    request->_bundle = std::move(cached);
    request->_done = true;
    return request;
  }
  request->_fetch = _transport->Fetch(url);
  return request;
}

bool BundleCache::IsCached(const std::string& name, const BundleHash& hash) const {
  return IsPlainBundleName(name) && _files.Exists(PathOf(name, hash));
}

std::shared_ptr<AssetBundle> BundleCache::OpenCached(const std::string& name, const BundleHash& hash,
                                                     uint32_t crc) const {
  if (!IsCached(name, hash)) return nullptr;
  auto bytes = _files.ReadAllBytes(PathOf(name, hash));
  // An unreadable file counts as not cached but is left in place; only bytes that were read and
  // then failed Check are deleted.
  if (!bytes) return nullptr;
  std::string error;
  auto bundle = Check(name, crc, *bytes, error);
  if (!bundle) {
    // A cached copy that no longer checks out is dropped, so the next request fetches anew.
    platform::Log::Warning("#AssetManager# cached bundle '" + name + "' dropped: " + error);
    _files.Delete(PathOf(name, hash));
  }
  return bundle;
}

std::shared_ptr<AssetBundle> BundleCache::Check(const std::string& name, uint32_t crc,
                                                const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "empty download";
    return nullptr;
  }
  if (crc != 0) {
    const uLong actual = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    if (actual != crc) {
      error = "CRC mismatch (" + std::to_string(actual) + " instead of " + std::to_string(crc) + ")";
      return nullptr;
    }
  }
  auto bundle = AssetBundle::Open(bytes, error);
  if (!bundle) return nullptr;
  // A matching CRC shows that the bytes are intact, not which bundle they are. Without this test,
  // an archive of another bundle would be stored under this name.
  if (bundle->Name() != name) {
    error = "the archive holds bundle '" + bundle->Name() + "', not '" + name + "'";
    return nullptr;
  }
  return bundle;
}

bool BundleCache::Store(const std::string& name, const BundleHash& hash, const std::vector<uint8_t>& bytes) const {
  const std::string path = PathOf(name, hash);
  // Writing comes first, so a failure returns with the older versions still on disk.
  if (!_files.WriteAllBytes(path, bytes)) return false;
  // One version per bundle: the older ones go once the new one is in place.
  if (auto folder = _files.FullPath(std::string(FOLDER) + "/" + name)) {
    std::error_code ec;
    const std::string keep = HashToHex(hash) + ".bundle";
    // A removal that fails is ignored, and the store still reports success.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec))
      if (entry.path().filename() != keep) std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace framework
