#pragma once
// The start-up task for bundles. Started, it completes at once; its routine
// DownloadBundles, which whoever wants the download starts, fetches each bundle of the
// platform that is not current (in the records' priority order), and only after one
// arrived whole writes its asset-to-bundle map and then its version. A bundle that fails
// shows "Error " and the reason, stays as it was (the old version current) and is tried
// again at the next start; the routine goes on with the next bundle.
#include <memory>
#include <string>

#include "framework/kernel/assets/AssetProviders.h"
#include "framework/kernel/assets/BundleCache.h"
#include "framework/kernel/tasks/Task.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace framework {

class TaskLoadBundles : public Task {
 public:
  std::string platform = "android";
  // Development setting: bundles come from the local build folder instead of their URL.
  bool useLocalBundles = false;
  std::string localBundlesFolder;  // empty: the persistent data folder
  platform::Ref<platform::ui::Text> downloadingText;  // the splash screen's download line
  std::shared_ptr<const IBundleCatalog> gameModel;
  std::shared_ptr<BundleCache> cache;

  static void Describe(platform::serial::Fields<TaskLoadBundles>& f);
  void Inject(platform::di::Container& container) override;

  platform::Routine DownloadBundles();
  platform::Routine UpdateProgress(std::string bundleName, std::shared_ptr<BundleRequest> request);
  // The line shown last ("Downloading: name : bytes", "Error ...").
  const std::string& DownloadingText() const { return _text; }

 protected:
  void DoStart() override { Complete(); }

 private:
  void Show(std::string text);
  std::string AddressOf(const BundleSource& source) const;

  std::string _text;
};

}  // namespace framework
