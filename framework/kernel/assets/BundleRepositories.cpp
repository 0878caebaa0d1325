/*
 * Downloads bundles through the cache, one repository per name, and answers asset lookups from the
 * bundle each one holds. Creating a repository does not start its download;
 * InitializeRepositoryTask does, and until a download succeeds the lookups give null or empty
 * results. The collection owns the repositories and forwards calls by name, treating an unknown
 * name as having nothing. Pointers it hands out last until that entry is unloaded or the
 * collection is destroyed.
 */
#include "framework/kernel/assets/BundleRepositories.h"

#include "platform/engine/TemplateJson.h"

namespace framework {

platform::RoutineHandle BundleRepository::InitializeRepositoryTask() {
  platform::Component* host = config.hostComponent.Get();
  if (!host) return {};
  return host->StartRoutine(DownloadBundle(config.taskOnError));
}

// Runs across frames and uses this object's members after each wait, so the repository has to stay
// alive until the routine ends.
platform::Routine BundleRepository::DownloadBundle(std::function<void(const std::runtime_error&)> taskOnError) {
  while (!cache || !cache->IsReady()) co_await platform::WaitNextFrame{};
  www = cache->Request(config.bundleName, config.url, config.hash, config.crc);
  co_await platform::WaitOperation(www);
  if (!www->Error().empty()) {
    error = true;
    if (taskOnError)
      taskOnError(std::runtime_error("WWW download had an error:" + www->Error() + " (url:" + config.url + ")"));
  } else {
    error = false;
    assetBundle = www->Bundle();
  }
  // By now assetBundle holds the result. Once the request is dropped Progress falls back to 0, so
  // success shows in Initialized and not in the progress.
  www->Release();
  www.reset();
}

std::shared_ptr<const platform::Template> BundleRepository::GetResourceByName(const std::string& name) {
  return GetResourceByType<platform::Template>(name);
}

std::vector<std::string> BundleRepository::GetAssetNames() const {
  return assetBundle ? assetBundle->GetAllAssetNames() : std::vector<std::string>{};
}

void BundleRepository::FreeResources() {
  if (assetBundle) assetBundle->Unload(false);
}

BundleRepository* BundleRepositories::CreateNewBundleRepositoryWithConfig(RepositoryConfig config) {
  if (bundles.count(config.bundleName)) return nullptr;
  // Copied because the configuration, with the name inside it, is moved away on the next line.
  const std::string name = config.bundleName;
  auto repository = std::make_unique<BundleRepository>(std::move(config), cache);
  return bundles.emplace(name, std::move(repository)).first->second.get();
}

bool BundleRepositories::IsRepositoryInitializated(const std::string& name) const {
  if (name.empty()) return false;
  auto it = bundles.find(name);
  return it != bundles.end() && it->second->Initialized();
}

bool BundleRepositories::UnloadRepository(const std::string& name) { return bundles.erase(name) > 0; }

BundleRepository* BundleRepositories::Find(const std::string& name) {
  auto it = bundles.find(name);
  return it == bundles.end() ? nullptr : it->second.get();
}

std::shared_ptr<const platform::Template> BundleRepositories::GetResourceFromBundle(const std::string& bundleName,
                                                                                    const std::string& resourceName) {
  BundleRepository* r = Find(bundleName);
  return r ? r->GetResourceByName(resourceName) : nullptr;
}

std::vector<std::shared_ptr<const platform::Template>> BundleRepositories::GetResourcesFromBundleWithComponent(
    const std::string& bundleName, const std::string& componentType) {
  std::vector<std::shared_ptr<const platform::Template>> out;
  BundleRepository* r = Find(bundleName);
  if (!r || !r->Initialized()) return out;
  // All templates of the bundle are loaded before the filter looks at their JSON, so the cost
  // follows the size of the bundle, not the number of matches.
  for (auto& t : r->GetResourcesByType<platform::Template>())
    if (platform::FindComponentJson(t->Json(), componentType)) out.push_back(t);
  return out;
}

void BundleRepositories::FreeBundleResourcesByName(const std::string& bundleName) {
  if (BundleRepository* r = Find(bundleName)) r->FreeResources();
}

void BundleRepositories::FreeBundlesResources() {
  for (auto& [name, r] : bundles) r->FreeResources();
}

// 0 can mean an unknown name, a download not yet started, or one that has ended.
float BundleRepositories::GetBundleProgress(const std::string& bundleName) {
  BundleRepository* r = Find(bundleName);
  return r ? r->Progress() : 0.0f;
}

}  // namespace framework
