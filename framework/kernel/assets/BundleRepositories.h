#pragma once
// Named bundle repositories: each downloaded once through the bundle cache, then asked
// for assets by name, by kind or by component.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kernel/assets/BundleCache.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace framework {

struct RepositoryConfig {
  platform::Ref<platform::Component> hostComponent;  // runs the download routine
  std::string bundleName;
  std::string url;  // the bundle's full address
  BundleHash hash{};
  uint32_t version = 0;
  uint32_t crc = 0;
  std::function<void(const std::runtime_error&)> taskOnError;
};

class BundleRepository {
 public:
  BundleRepository(RepositoryConfig config, std::shared_ptr<BundleCache> cache)
      : config(std::move(config)), cache(std::move(cache)) {}

  const std::string& Name() const { return config.bundleName; }
  uint32_t Version() const { return config.version; }
  bool Initialized() const { return !error; }
  float Progress() const { return www ? www->Progress() : 0.0f; }

  // Starts the download on the configuration's host; an empty handle without a host.
  platform::RoutineHandle InitializeRepositoryTask();
  platform::Routine DownloadBundle(std::function<void(const std::runtime_error&)> taskOnError);

  // An object template of that name, or null.
  std::shared_ptr<const platform::Template> GetResourceByName(const std::string& name);
  template <class T>
  std::shared_ptr<const T> GetResourceByType(const std::string& name) {
    return assetBundle && assetBundle->Contains(name) ? assetBundle->LoadAsset<T>(name) : nullptr;
  }
  // Every asset of a kind; empty without a bundle.
  template <class T>
  std::vector<std::shared_ptr<const T>> GetResourcesByType() {
    return assetBundle ? assetBundle->LoadAllAssets<T>() : std::vector<std::shared_ptr<const T>>{};
  }
  std::vector<std::string> GetAssetNames() const;
  // Unloads the bundle, keeping what was already taken out.
  void FreeResources();
  const std::shared_ptr<AssetBundle>& Bundle() const { return assetBundle; }

 private:
  RepositoryConfig config;
  std::shared_ptr<BundleCache> cache;
  std::shared_ptr<BundleRequest> www;
  std::shared_ptr<AssetBundle> assetBundle;
  bool error = true;  // until a download succeeded
};

class BundleRepositories {
 public:
  explicit BundleRepositories(std::shared_ptr<BundleCache> cache) : cache(std::move(cache)) {}

  // Null when a repository of that name exists already.
  BundleRepository* CreateNewBundleRepositoryWithConfig(RepositoryConfig config);
  bool IsRepositoryInitializated(const std::string& name) const;
  // Forgets the repository; its bundle is not freed.
  bool UnloadRepository(const std::string& name);
  BundleRepository* Find(const std::string& name);

  std::shared_ptr<const platform::Template> GetResourceFromBundle(const std::string& bundleName,
                                                                  const std::string& resourceName);
  template <class T>
  std::shared_ptr<const T> GetResourceFromBundle(const std::string& bundleName, const std::string& resourceName) {
    BundleRepository* r = Find(bundleName);
    return r ? r->GetResourceByType<T>(resourceName) : nullptr;
  }
  template <class T>
  std::vector<std::shared_ptr<const T>> GetResourcesFromBundle(const std::string& bundleName) {
    BundleRepository* r = Find(bundleName);
    return r ? r->GetResourcesByType<T>() : std::vector<std::shared_ptr<const T>>{};
  }
  // The bundle's object templates whose root carries a component of that type name.
  std::vector<std::shared_ptr<const platform::Template>> GetResourcesFromBundleWithComponent(
      const std::string& bundleName, const std::string& componentType);
  void FreeBundleResourcesByName(const std::string& bundleName);
  void FreeBundlesResources();
  float GetBundleProgress(const std::string& bundleName);

 private:
  std::shared_ptr<BundleCache> cache;
  std::map<std::string, std::unique_ptr<BundleRepository>> bundles;
};

}  // namespace framework
