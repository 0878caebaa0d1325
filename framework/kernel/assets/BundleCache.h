#pragma once
// The bundle cache: downloaded bundles kept in the persistent data folder under
// "Bundles/<name>/<hash>.bundle", one version per bundle. A request for a version that is
// in the cache opens it from there; otherwise it is fetched through the transport,
// checked (its CRC-32 when the record gives one, then the whole archive and its manifest),
// and only then written, atomically, in place of the older version. A transfer that fails
// or is cut short, or bytes that do not check out, leave the cache as it was.
//
//   auto request = cache.Request(name, url, hash, crc);
//   co_await platform::WaitOperation(request);
//   if (request->Error().empty()) use(request->Bundle());
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/assets/AssetBundle.h"
#include "platform/engine/Routine.h"
#include "platform/system/PersistentFiles.h"

namespace framework {

using BundleHash = std::array<uint8_t, 16>;
std::string HashToHex(const BundleHash& hash);

// One transfer of a bundle's bytes. Done once the bytes are in or it failed.
class BundleFetch : public platform::IAsyncOperation {
 public:
  virtual std::string Error() const = 0;  // empty when it succeeded
  virtual const std::vector<uint8_t>& Bytes() const = 0;
  virtual size_t BytesDownloaded() const = 0;
  virtual void Cancel() {}
};

// Where bundles come from: a server over HTTP, or a local folder in development.
class IBundleTransport {
 public:
  virtual ~IBundleTransport() = default;
  virtual std::shared_ptr<BundleFetch> Fetch(const std::string& url) = 0;
};

// Reads "file:///..." addresses (the local-bundles development setting).
class FileBundleTransport : public IBundleTransport {
 public:
  std::shared_ptr<BundleFetch> Fetch(const std::string& url) override;
};

class BundleCache;

class BundleRequest : public platform::IAsyncOperation {
 public:
  // Finishes on the first look after its transfer ended.
  bool IsDone() const override;
  float Progress() const override;
  size_t BytesDownloaded() const;
  // Empty when the bundle arrived (valid once done).
  const std::string& Error() const { return _error; }
  std::shared_ptr<AssetBundle> Bundle() const { return _bundle; }
  // Lets go of the transfer; a request released before it is done fails.
  void Release();

 private:
  friend class BundleCache;
  void Finish() const;

  const BundleCache* _cache = nullptr;
  std::string _name, _url;
  BundleHash _hash{};
  uint32_t _crc = 0;
  std::shared_ptr<BundleFetch> _fetch;
  mutable std::shared_ptr<AssetBundle> _bundle;
  mutable std::string _error;
  mutable bool _done = false;
};

class BundleCache {
 public:
  static constexpr std::string_view FOLDER = "Bundles";

  // The files are those of the persistent data folder; the transport must outlive the cache.
  BundleCache(platform::PersistentFiles files, IBundleTransport& transport);

  // Always true here: the cache is a folder.
  bool IsReady() const { return true; }
  // crc 0: the bytes are not checked against a CRC.
  std::shared_ptr<BundleRequest> Request(const std::string& name, const std::string& url, const BundleHash& hash,
                                         uint32_t crc);
  // The cached version, opened at once; null when it is not in the cache or no longer checks out.
  std::shared_ptr<AssetBundle> OpenCached(const std::string& name, const BundleHash& hash, uint32_t crc) const;
  bool IsCached(const std::string& name, const BundleHash& hash) const;
  // Swaps the transport (tests, the local-bundles setting).
  void SetTransport(IBundleTransport& transport) { _transport = &transport; }

 private:
  friend class BundleRequest;
  std::string PathOf(const std::string& name, const BundleHash& hash) const;
  // Checks bytes and opens them as the named bundle; error set when they do not check out.
  static std::shared_ptr<AssetBundle> Check(const std::string& name, uint32_t crc, const std::vector<uint8_t>& bytes,
                                            std::string& error);
  bool Store(const std::string& name, const BundleHash& hash, const std::vector<uint8_t>& bytes) const;

  platform::PersistentFiles _files;
  IBundleTransport* _transport;
};

}  // namespace framework
