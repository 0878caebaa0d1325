/*
 * Runs the download routine against published bundles and checks what it leaves in the preferences
 * and the cache. Publish puts a bundle where the catalog's record finds it, Run or RunToEnd drives
 * the routine, and Pref reads the result. Running again within a test stands for the next start of
 * the game, with preferences and cache carried over. The last test covers BundleRepositories,
 * using the task as the component its configuration asks for.
 */
#include "framework/kernel/assets/TaskLoadBundles.h"

#include "framework/kernel/assets/AssetTestSupport.h"
#include "framework/kernel/assets/BundleRepositories.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using testing::Bytes;
using testing::MakeBundle;
using testing::PngHeader;

class TaskLoadBundlesTest : public testing::AssetTestOn<platform::testing::EngineTest> {
 protected:
  // Made on first use and shared by the later runs of the same test. Catalog and cache are set by
  // hand here, so settings such as useLocalBundles can be changed before Run.
  TaskLoadBundles& Task() {
    if (!task) {
      task = &Make("Bundles").AddComponent<TaskLoadBundles>();
      task->gameModel = catalog;
      task->cache = cache;
    }
    return *task;
  }
  // Gives the routine a fixed five steps and does not check that it ended; RunToEnd is the one
  // that waits for the end.
  void Run() {
    Task().StartRoutine(Task().DownloadBundles());
    Step(5);
  }
  // Runs the routine to its end, frames and transfers moving together.
  void RunToEnd() {
    const platform::RoutineHandle routine = Task().StartRoutine(Task().DownloadBundles());
    ASSERT_TRUE(Await([&] { return !routine.IsRunning(); }));
  }
  void Tick() override { Step(); }
  std::string Pref(const std::string& key) { return prefs->GetString(key); }
  // One picture and one JSON object; the map keys goldicon and panel are cut from these paths.
  static Bytes Icons(int version) {
    return MakeBundle("icons_android", {{"assets/icons/goldicon.png", PngHeader(4, 4)},
                                        {"assets/ui/panel.json", testing::Text(R"({"object": {}})")}}, version);
  }

  TaskLoadBundles* task = nullptr;
};

TEST_F(TaskLoadBundlesTest, DownloadsThePlatformsBundlesAndMapsTheirAssets) {
  Publish("icons_android", Icons(1));
  Publish("fx_android", MakeBundle("fx_android", {{"assets/fx/spark.png", PngHeader(2, 2)}}));
  Publish("icons_ios", MakeBundle("icons_ios", {{"assets/icons/goldicon.png", PngHeader(4, 4)}}));
  // By priority fx (1) is taken before icons (2); the expectations below do not depend on that
  // order.
  catalog->records["icons_android"].priority = 2;
  catalog->records["fx_android"].priority = 1;
  // Only the id changes: the record keeps its name, and the map entry for spark below holds that
  // name, not the id.
  catalog->records["FX_ANDROID"] = catalog->records["fx_android"];  // ids end in "android" in any case
  catalog->records.erase("fx_android");

  Run();
  EXPECT_TRUE(Task().IsCompleted());
  EXPECT_EQ(Pref("bundlemap/goldicon"), "icons_android") << "the asset's name, cut from its path";
  EXPECT_EQ(Pref("bundlemap/panel"), "icons_android");
  EXPECT_EQ(Pref("bundlemap/spark"), "fx_android");
  EXPECT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(1)));
  EXPECT_FALSE(prefs->HasKey("bundlever/icons_ios")) << "another platform's bundle";
  EXPECT_FALSE(prefs->HasKey("goldicon")) << "nothing outside the prefixes";
  EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(1)));

  // A current version is not fetched again: its file may be gone from the server.
  std::filesystem::remove_all(server.Path());
  platform::testing::LogCapture log;
  Run();
  // With the server's files gone a request would fail and log an error, so a count of 0 shows that
  // the stored version alone ended the matter.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(TaskLoadBundlesTest, AFailedDownloadLosesNothingAndIsTriedAgainAtTheNextStart) {
  Publish("icons_android", Icons(1), 1);
  Run();
  ASSERT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(1)));

  // Version 2 arrives cut off; another bundle after it still comes.
  const Bytes v2 = Icons(2);
  Publish("icons_android", Bytes(v2.begin(), v2.end() - 40), 2);
  // The checksum is that of the whole version 2, which the file published 40 bytes short cannot
  // match.
  catalog->records["icons_android"].crc = testing::Crc(v2);
  Publish("fx_android", MakeBundle("fx_android", {{"assets/fx/spark.png", PngHeader(2, 2)}}));
  catalog->records["fx_android"].priority = 5;
  platform::testing::LogCapture log;
  Run();
  // rfind from position 0 matches only at the very start, so this asks whether the line begins
  // with the text; what follows is left open.
  EXPECT_EQ(Task().DownloadingText().rfind("Error CRC mismatch", 0), 0u) << Task().DownloadingText();
  EXPECT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(1))) << "the old version stays current";
  // The failed version must neither replace the cached one nor be stored beside it.
  EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(1)));
  EXPECT_FALSE(cache->IsCached("icons_android", testing::Hash(2)));
  EXPECT_EQ(Pref("bundlemap/spark"), "fx_android") << "the routine went on";

  // The next start fetches version 2 again, and now it is whole.
  Publish("icons_android", v2, 2);
  Run();
  EXPECT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(2)));
  EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(2)));
  EXPECT_FALSE(cache->IsCached("icons_android", testing::Hash(1))) << "one version per bundle";
}

// The same promise as in the test before, now over HTTP, where the server may answer with an error
// status or break off the body.
TEST_F(TaskLoadBundlesTest, OverHttpAFailedOrCutOffDownloadKeepsTheOldBundleInUse) {
  ServeOverHttp();
  const Bytes v1 = Icons(1);
  Publish("icons_android", v1, 1);
  RunToEnd();
  // Version 1 has to be in place first, or the checks in the loop would have nothing to keep.
  ASSERT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(1)));
  EXPECT_EQ(Pref("bundlemap/goldicon"), "icons_android");

  const Bytes v2 = Icons(2);
  Publish("icons_android", v2, 2);
  platform::testing::LogCapture log;
  // One failed start for each fault: first an error status, then a body that ends ten bytes early.
  for (const framework::testing::Fault& fault :
       {framework::testing::Fault::Status(500), framework::testing::Fault::CutOff(v2.size() - 10)}) {
    bundleHost.AddFault("bundles/icons_android-2", fault);
    RunToEnd();
    EXPECT_EQ(Task().DownloadingText().rfind("Error ", 0), 0u) << Task().DownloadingText();
    EXPECT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(1))) << "the old version stays current";
    // Opening it with its checksum shows that the old bundle is still usable, not merely listed.
    EXPECT_TRUE(cache->OpenCached("icons_android", testing::Hash(1), testing::Crc(v1)));
    EXPECT_FALSE(cache->IsCached("icons_android", testing::Hash(2)));
  }
  // The text is made by HttpFetch and reaches the log through the request's error.
  EXPECT_TRUE(log.Contains("HTTP status 500")) << log.Dump();

  RunToEnd();
  EXPECT_EQ(Pref("bundlever/icons_android"), HashToHex(testing::Hash(2))) << "tried again, and whole this time";
  // Three requests for version 2: the status 500, the cut-off body and the whole one. A failed
  // start asks once and leaves the retry to the next start.
  EXPECT_EQ(bundleHost.PageRequestCount("bundles/icons_android-2"), 3u);
}

TEST_F(TaskLoadBundlesTest, AHostileNameTouchesNoOtherKeyNorPath) {
  // A preference that belongs to someone else, under the same name that the second record below
  // uses for its bundle.
  prefs->SetString("user_data", "{\"CurrentLevel\": 7}");
  // Both ids end in "android", so both records pass the platform filter. This one's name is a path
  // and is stopped by the name check before any request is made.
  catalog->records["../user_data_android"] = {"../user_data_android", "file:///etc/passwd", testing::Hash(1), 0, 0};
  // This name has no path in it but equals the preference key above. The task's own keys carry a
  // prefix such as "bundlever/", so the two cannot meet.
  catalog->records["user_data_android"] = {"user_data", "file:///etc/passwd", testing::Hash(1), 0, 0};
  platform::testing::LogCapture log;
  Run();
  EXPECT_EQ(Pref("user_data"), "{\"CurrentLevel\": 7}");
  EXPECT_TRUE(log.Contains("bundle name refused"));
  EXPECT_FALSE(prefs->HasKey("bundlever/user_data")) << "a file that is no bundle is refused";
  // Nothing was stored on disk either: the data folder is empty, or its Bundles folder is.
  EXPECT_TRUE(data.Entries().empty() || data.Entries(data / "Bundles").empty());
}

TEST_F(TaskLoadBundlesTest, TheLocalSettingReadsTheBuildFolderInsteadOfTheAddress) {
  const Bytes v1 = Icons(1);
  std::filesystem::create_directories(server / "Bundles/Build/Android");
  platform::testing::WriteText(server / "Bundles/Build/Android/icons_android", std::string(v1.begin(), v1.end()));
  // The top-level name .invalid is reserved and does not resolve, so the asset can only be mapped
  // if the local file was read. Hash and checksum still come from the record, as for a download.
  catalog->records["icons_android"] = {"icons_android", "https://cdn.invalid/icons_android", testing::Hash(1),
                                       testing::Crc(v1), 0};
  Task().useLocalBundles = true;
  // The task adds "/Bundles/Build/Android/" and the bundle's name to this folder, which leads to
  // the file written above.
  Task().localBundlesFolder = server.Path().string();
  Run();
  EXPECT_EQ(Pref("bundlemap/goldicon"), "icons_android");
}

TEST_F(TaskLoadBundlesTest, RepositoriesDownloadOnceAndAnswerByNameKindAndComponent) {
  Publish("icons_android",
          MakeBundle("icons_android", {{"assets/icons/goldicon.png", PngHeader(4, 4)},
                                       {"assets/ui/panel.json",
                                        testing::Text(R"({"object": {"components": [{"type": "Image"}]}})")},
                                       {"assets/ui/plain.json", testing::Text(R"({"object": {}})")}}));
  const BundleSource& s = catalog->records["icons_android"];
  BundleRepositories repositories(cache);
  std::vector<std::string> errors;
  // The last entry is the error callback; it collects the messages so that the failing repository
  // below can be checked by its text.
  RepositoryConfig config{platform::Ref<platform::Component>(&Task()), "icons_android", s.url, s.hash, 1, s.crc,
                          [&](const std::runtime_error& e) { errors.push_back(e.what()); }};
  BundleRepository* repository = repositories.CreateNewBundleRepositoryWithConfig(config);
  ASSERT_TRUE(repository);
  EXPECT_FALSE(repositories.CreateNewBundleRepositoryWithConfig(config)) << "one repository per name";
  // Creating a repository does not load it; it counts as initialized only after its task has run.
  // An unknown or empty name answers false too.
  EXPECT_FALSE(repositories.IsRepositoryInitializated("icons_android"));
  EXPECT_FALSE(repositories.IsRepositoryInitializated(""));
  repository->InitializeRepositoryTask();
  Step(3);
  EXPECT_TRUE(repositories.IsRepositoryInitializated("icons_android"));
  EXPECT_TRUE(repositories.GetResourceFromBundle("icons_android", "panel"));
  EXPECT_TRUE(repositories.GetResourceFromBundle<platform::Sprite>("icons_android", "goldicon"));
  EXPECT_FALSE(repositories.GetResourceFromBundle("icons_android", "goldicon")) << "a sprite is no template";
  // panel and plain are templates, goldicon is a sprite, hence 2. Only panel has an Image
  // component, hence 1 on the next line.
  EXPECT_EQ(repositories.GetResourcesFromBundle<platform::Template>("icons_android").size(), 2u);
  EXPECT_EQ(repositories.GetResourcesFromBundleWithComponent("icons_android", "Image").size(), 1u);
  EXPECT_TRUE(repositories.GetResourcesFromBundleWithComponent("missing", "Image").empty());
  repositories.FreeBundleResourcesByName("icons_android");
  // The same request succeeded before the resources were freed.
  EXPECT_FALSE(repositories.GetResourceFromBundle("icons_android", "panel"));

  // The configuration is used again with a new name, since the old one is taken, and with an
  // address where no file exists.
  config.bundleName = "broken_android";
  config.url = "file://" + (server / "absent").string();
  repositories.CreateNewBundleRepositoryWithConfig(config)->InitializeRepositoryTask();
  Step(3);
  EXPECT_FALSE(repositories.IsRepositoryInitializated("broken_android"));
  ASSERT_EQ(errors.size(), 1u);
  // The message carries both the reason and the address, and the callback ran exactly once.
  EXPECT_EQ(errors[0], "WWW download had an error:no such file (url:" + config.url + ")");
  // A repository whose download failed is still registered, so the first unload finds it and the
  // second does not.
  EXPECT_TRUE(repositories.UnloadRepository("broken_android"));
  EXPECT_FALSE(repositories.UnloadRepository("broken_android"));
}

}  // namespace
}  // namespace framework
