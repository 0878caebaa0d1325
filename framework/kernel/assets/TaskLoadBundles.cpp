/*
 * Brings the platform's bundles up to date and notes in the preferences which bundle holds which
 * asset. DownloadBundles picks the catalog records by id, sorts them and handles them one at a
 * time: it skips a current version, otherwise requests it from the cache, waits, then writes the
 * map and the version. UpdateProgress runs beside each request and keeps the shown line fresh.
 */
#include "framework/kernel/assets/TaskLoadBundles.h"

#include <algorithm>

#include "framework/kernel/assets/BundleNames.h"
#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Preferences.h"

namespace framework {
void TaskLoadBundles::Describe(platform::serial::Fields<TaskLoadBundles>& f) {
  f.Base<Task>();
  f("platform", &TaskLoadBundles::platform);
  f("useLocalBundles", &TaskLoadBundles::useLocalBundles);
  f("localBundlesFolder", &TaskLoadBundles::localBundlesFolder);
  f("downloadingText", &TaskLoadBundles::downloadingText);
}

void TaskLoadBundles::Inject(platform::di::Container& container) {
  Task::Inject(container);
  // A catalog or cache that is set already is kept; the container only fills the gaps.
  if (!gameModel) gameModel = container.TryResolve<IBundleCatalog>();
  if (!cache) cache = container.TryResolve<BundleCache>();
}

void TaskLoadBundles::Show(std::string text) {
  _text = std::move(text);
  // The text is stored before this, so DownloadingText answers even with no text component
  // attached.
  if (auto* line = downloadingText.Get()) line->SetText(_text);
}

std::string TaskLoadBundles::AddressOf(const BundleSource& source) const {
  if (!useLocalBundles) return source.url;
  const std::string folder =
      localBundlesFolder.empty() ? platform::Application::PersistentDataPath().string() : localBundlesFolder;
  return "file://" + folder + "/Bundles/Build/Android/" + source.name;
}

platform::Routine TaskLoadBundles::DownloadBundles() {
  while (!cache || !cache->IsReady()) co_await platform::WaitNextFrame{};
  std::vector<BundleSource> records;
  const std::string suffix = ToLowerAscii(platform);
  for (const std::string& id : gameModel ? gameModel->BundleIds() : std::vector<std::string>{}) {
    const std::string lower = ToLowerAscii(id);
    // The id must end in the platform's name, in any letter case: "FX_ANDROID" passes for
    // "android", "icons_ios" does not. The length is compared first so that the subtraction cannot
    // wrap. An empty platform lets every id through.
    if (lower.size() < suffix.size() || lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    if (auto source = gameModel->FindBundle(id)) records.push_back(std::move(*source));
  }
  // The lowest priority number goes first; records with equal numbers keep the catalog's order.
  std::stable_sort(records.begin(), records.end(),
                   [](const BundleSource& a, const BundleSource& b) { return a.priority < b.priority; });

  platform::IPreferences& prefs = platform::Preferences::Current();
  for (const BundleSource& record : records) {
    // The name becomes part of preference keys and of the local address, so it is checked before
    // either is built.
    if (!IsPlainBundleName(record.name)) {
      platform::Log::Error("#AssetManager# bundle name refused: '" + record.name.substr(0, 200) + "'");
      continue;
    }
    const std::string version = HashToHex(record.hash);
    if (prefs.GetString(BundlePrefs::VersionKey(record.name)) == version) continue;  // that version is in place

    auto request = cache->Request(record.name, AddressOf(record), record.hash, record.crc);
    StartRoutine(UpdateProgress(record.name, request));
    co_await platform::WaitOperation(request);
    if (!request->Error().empty()) {
      Show("Error " + request->Error());
      platform::Log::Error("#AssetManager# bundle '" + record.name + "' not downloaded: " + request->Error());
      request->Release();
      continue;
    }
    auto bundle = request->Bundle();
    for (const std::string& path : bundle->GetAllAssetNames())
      prefs.SetString(BundlePrefs::MapKey(BundleAssetName(path)), record.name);
    // The version last: a start cut short in between downloads the bundle again.
    prefs.SetString(BundlePrefs::VersionKey(record.name), version);
    prefs.Save();
    bundle->Unload(false);
    request->Release();
  }
  // DoStart completes the task by itself, so this matters only when the routine runs on a task
  // that is not completed yet.
  if (!IsCompleted()) Complete();
}

platform::Routine TaskLoadBundles::UpdateProgress(std::string bundleName, std::shared_ptr<BundleRequest> request) {
  while (!request->IsDone()) {
    Show("Downloading: " + bundleName + " : " + std::to_string(request->BytesDownloaded()));
    co_await platform::WaitNextFrame{};
  }
}

}  // namespace framework
