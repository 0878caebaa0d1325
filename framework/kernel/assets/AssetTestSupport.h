#pragma once
// Test fixture of the asset chain: a scratch assets root and data folder, an in-memory
// preferences store, a bus, a catalog of bundle records, and bundles made on the spot,
// published as local files or, after ServeOverHttp, on the loopback reference server.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/kernel/assets/AssetBundle.h"
#include "framework/kernel/assets/AssetProviders.h"
#include "framework/kernel/assets/BundleCache.h"
#include "framework/kernel/assets/HttpBundleTransport.h"
#include "framework/kernel/bus/MessageBus.h"
#include "framework/server/testing/ReferenceServer.h"
#include "platform/net/Http.h"
#include "platform/engine/Resources.h"
#include "platform/system/Preferences.h"
#include "platform/system/TempFolder.h"

namespace framework::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  return b;
}
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline uint32_t Crc(const Bytes& b) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), b.data(), static_cast<uInt>(b.size())));
}
inline BundleHash Hash(uint8_t n) {
  BundleHash h{};
  h[15] = n;
  return h;
}

inline std::string HashToHexForTest(uint8_t n) { return HashToHex(Hash(n)); }

// A bundle archive of name holding files (path -> bytes), all listed in its manifest.
inline Bytes MakeBundle(const std::string& name, const std::map<std::string, Bytes>& files, int32_t version = 1) {
  BundleManifest manifest{name, version, {}};
  for (const auto& [path, bytes] : files) manifest.assets.push_back(path);
  return AssetBundle::Pack(manifest, files);
}

struct FakeCatalog : IBundleCatalog {
  std::map<std::string, BundleSource> records;
  std::vector<std::string> BundleIds() const override {
    std::vector<std::string> ids;
    for (const auto& [id, r] : records) ids.push_back(id);
    return ids;
  }
  std::optional<BundleSource> FindBundle(const std::string& id) const override {
    auto it = records.find(id);
    return it == records.end() ? std::nullopt : std::optional<BundleSource>(it->second);
  }
};

template <class Base = ::testing::Test>
class AssetTestOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    previousRoot = platform::Resources::Root();
    platform::Resources::SetRoot(assets.Path());
    previousPrefs = platform::Preferences::CurrentShared();
    platform::Preferences::SetCurrent(prefs);
  }
  void TearDown() override {
    platform::Resources::SetRoot(previousRoot);
    platform::Preferences::SetCurrent(previousPrefs);
    Base::TearDown();
  }

  // From now on bundles are published on the loopback reference server and fetched over HTTP.
  void ServeOverHttp() {
    std::filesystem::create_directories(server.Path());
    ASSERT_TRUE(bundleHost.Start());
    bundleHost.ServeFiles("/bundles/", server.Path().string());
    cache->SetTransport(httpBundles);
    overHttp = true;
  }
  // The address of a published file.
  std::string UrlOf(const std::string& file) const {
    return overHttp ? bundleHost.BaseUrl() + "bundles/" + file : "file://" + (server / file).string();
  }
  // Moves the transfers on (and whatever Tick moves) until done() holds; false past ten
  // seconds of real time.
  bool Await(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      http.Poll();
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  virtual void Tick() {}

  // Puts a bundle where the transport finds it and gives it a record; its address.
  std::string Publish(const std::string& name, const Bytes& archive, uint8_t version = 1, bool withCrc = true) {
    std::filesystem::create_directories(server.Path());
    const std::string file = name + "-" + std::to_string(version);
    platform::testing::WriteText(server / file, std::string(archive.begin(), archive.end()));
    const std::string url = UrlOf(file);
    catalog->records[name] = BundleSource{name, url, Hash(version), withCrc ? Crc(archive) : 0, 0};
    return url;
  }
  // The asset-to-bundle map entry the loader writes.
  void Map(const std::string& asset, const std::string& bundle) {
    prefs->SetString(BundlePrefs::MapKey(asset), bundle);
  }
  // Downloads a published bundle into the cache.
  void Cache(const std::string& name) {
    const BundleSource& s = catalog->records.at(name);
    auto request = cache->Request(name, s.url, s.hash, s.crc);
    ASSERT_TRUE(Await([&] { return request->IsDone(); }));
    ASSERT_EQ(request->Error(), "");
  }
  void WriteAsset(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((assets / path).parent_path());
    platform::testing::WriteText(assets / path, text);
  }

  platform::testing::TempFolder assets, data, server;
  std::filesystem::path previousRoot;
  std::shared_ptr<platform::IPreferences> previousPrefs;
  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
  std::shared_ptr<MessageBus> bus = std::make_shared<MessageBus>();
  std::shared_ptr<FakeCatalog> catalog = std::make_shared<FakeCatalog>();
  FileBundleTransport files;
  platform::net::HttpClient http;  // polled by Await
  HttpBundleTransport httpBundles{http};
  ReferenceServer bundleHost;
  bool overHttp = false;
  std::shared_ptr<BundleCache> cache = std::make_shared<BundleCache>(platform::PersistentFiles(data.Path()), files);
};
using AssetTest = AssetTestOn<>;

}  // namespace framework::testing
