/*
 * Checks that bundles open, give out assets and unload as promised, and that the bundle cache
 * keeps only archives that passed its checks. The first tests call AssetBundle directly on
 * archives built in memory. The cache tests publish a version, fetch it through a request and then
 * compare both the request's result and the files left on disk. Most of those run once over local
 * files and once over HTTP, while tests that need a misbehaving or slow server have a fixture of
 * their own. Version numbers double as hash seeds, so Hash(1) and Hash(2) stand for an old and a
 * new version.
 */
#include "framework/kernel/assets/AssetBundle.h"

#include <archive.h>
#include <archive_entry.h>

#include "framework/kernel/assets/AssetTestSupport.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using testing::Bytes;
using testing::MakeBundle;
using testing::PngHeader;
using testing::Text;

class BundleTest : public testing::AssetTest {};

// Two paths share the name "goldicon", so only the kind asked for tells them apart. The gems table
// and its image share a stem, as AtlasAt requires.
const std::map<std::string, Bytes> ICONS = {
    {"assets/icons/goldicon.png", PngHeader(8, 4)},
    {"assets/icons/goldicon.json", Text(R"({"object": {"name": "goldIcon"}})")},
    {"assets/atlases/gems.json", Text(R"({"sprites": [{"name": "ruby", "rect": {"x": 0, "y": 0, "width": 2, "height": 2}}]})")},
    {"assets/atlases/gems.png", PngHeader(4, 4)},
};

// Takes each kind from one bundle, then unloads it both ways. The order matters: the first bundle
// leaves its runtime names registered, and the second one, having the same bundle name, uses and
// then removes those same names.
TEST_F(BundleTest, GivesEachAssetByNameAsTheKindAskedFor) {
  std::string error;
  const Bytes archive = MakeBundle("icons_android", ICONS, 3);
  auto bundle = AssetBundle::Open(archive, error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Name(), "icons_android");
  EXPECT_EQ(bundle->Version(), 3);
  EXPECT_EQ(bundle->GetAllAssetNames().size(), 4u);
  EXPECT_TRUE(bundle->Contains("GoldIcon")) << "names compare in lower case";
  EXPECT_FALSE(bundle->Contains("silvericon"));

  auto sprite = bundle->LoadAsset<platform::Sprite>("goldicon");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "Bundles/icons_android/assets/icons/goldicon.png");
  EXPECT_EQ(sprite->size, platform::Vec2(8, 4));
  EXPECT_TRUE(platform::RuntimeImages::Find(sprite->name)) << "the renderers can draw it";
  auto icon = bundle->LoadAsset<platform::Template>("goldicon");
  ASSERT_TRUE(icon) << "the same name as a template is the .json";
  EXPECT_EQ(icon->Json()["object"]["name"], "goldIcon");
  auto gems = bundle->LoadAsset<platform::SpriteAtlas>("gems");
  ASSERT_TRUE(gems);
  EXPECT_EQ(gems->GetSprite("ruby")->name, "Bundles/icons_android/assets/atlases/gems#ruby");
  EXPECT_EQ(platform::FindSprite("Bundles/icons_android/assets/atlases/gems#ruby")->size, platform::Vec2(2, 2));
  // goldicon.json parses but has "object" and no "sprites", so AtlasAt gives null.
  EXPECT_FALSE(bundle->LoadAsset<platform::SpriteAtlas>("goldicon")) << "a template is no atlas";
  // The atlas image counts as a sprite too: goldicon.png and gems.png make two, and the two .json
  // paths are dropped by SpriteAt's check of the ending.
  EXPECT_EQ(bundle->LoadAllAssets<platform::Sprite>().size(), 2u);

  bundle->Unload(false);
  EXPECT_TRUE(platform::RuntimeImages::Find(sprite->name)) << "what was taken out stays drawable";
  EXPECT_FALSE(bundle->LoadAsset<platform::Sprite>("goldicon")) << "an unloaded bundle gives nothing more";

  auto again = AssetBundle::Open(archive, error);
  auto second = again->LoadAsset<platform::Sprite>("goldicon");
  again->LoadAsset<platform::SpriteAtlas>("gems");
  again->Unload(true);
  EXPECT_FALSE(platform::RuntimeImages::Find(second->name)) << "unloaded with its objects";
  EXPECT_FALSE(platform::FindSprite("Bundles/icons_android/assets/atlases/gems#ruby"));
  // The sprite holds its own name and size, so it does not depend on the registration or the
  // bundle.
  EXPECT_EQ(second->size, platform::Vec2(8, 4)) << "objects handed out stay valid";
}

// Writes just the entries given, in their order. Pack puts in a manifest by itself, so it could
// not build the archive without one.
Bytes WithRawEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  Bytes out;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_set_bytes_in_last_block(a, 1);
  // A lambda without captures converts to the C callback type, so the output vector has to travel
  // through the data pointer. The two nulls are the open and close callbacks.
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        auto* v = static_cast<Bytes*>(data);
        v->insert(v->end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + length);
        return static_cast<la_ssize_t>(length);
      },
      nullptr);
  for (const auto& [path, text] : entries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, path.c_str());
    archive_entry_set_size(e, static_cast<la_int64_t>(text.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    archive_write_header(a, e);
    archive_write_data(a, text.data(), text.size());
    archive_entry_free(e);
  }
  // The zip's central directory reaches out only on closing; returning before this would give a
  // cut archive.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

// Each case breaks one condition, and the expected text shows which check of Open refused it.
TEST_F(BundleTest, RefusesWhatIsNotAWholeHonestBundle) {
  const Bytes good = MakeBundle("icons_android", ICONS);
  // Half the archive is gone, and with it the central directory, which a zip keeps at its end.
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes flipped = good;
  // XOR with 0xFF flips all eight bits, so the byte is sure to differ while the archive keeps its
  // length.
  flipped[40] ^= 0xFF;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error;
  };
  // For the capital letter case the archive does hold "assets/A.png" exactly as listed, so only
  // the comparison with "assets/a.png" refuses it. The "../../evil.png" entry already fails while
  // unpacking, before the manifest is read, whereas "../user_data" passes unpacking and parsing
  // and is stopped by the bundle name check.
  const Case cases[] = {
      {"cut short", cut, ""},
      {"corrupt", flipped, ""},
      {"not an archive", Text("<html>maintenance</html>"), ""},
      {"no manifest", WithRawEntries({{"assets/a.png", "x"}}), "no manifest.json"},
      {"a listed asset missing",
       WithRawEntries({{"manifest.json", R"({"name": "b", "assets": ["assets/a.png"]})"}}), "does not hold"},
      {"a listed asset not lower case",
       WithRawEntries({{"manifest.json", R"({"name": "b", "assets": ["assets/A.png"]})"}, {"assets/A.png", "x"}}),
       "lower case"},
      {"an entry leaving the bundle",
       WithRawEntries({{"manifest.json", R"({"name": "b", "assets": []})"}, {"../../evil.png", "x"}}), "refused"},
      {"a hostile bundle name",
       WithRawEntries({{"manifest.json", R"({"name": "../user_data", "assets": []})"}}), "plain bundle name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundle::Open(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// The cache's tests run against both transports: local files and the loopback server.
enum class Via { Files, Http };

// The parameter picks the transport, so a test body written once runs over both and can branch on
// overHttp where the messages differ.
class BundleCacheTest : public testing::AssetTestOn<::testing::TestWithParam<Via>> {
 protected:
  void SetUp() override {
    testing::AssetTestOn<::testing::TestWithParam<Via>>::SetUp();
    if (GetParam() == Via::Http) ServeOverHttp();
  }
  // A request that has ended; null when it did not end in time.
  std::shared_ptr<BundleRequest> Fetch(const std::string& name, const std::string& url, const BundleHash& hash,
                                       uint32_t crc) {
    auto request = cache->Request(name, url, hash, crc);
    // A request answered from the cache or refused is done already; others need the waiting.
    return Await([&] { return request->IsDone(); }) ? request : nullptr;
  }
};

// The generator puts "Files" or "Http" in the test's name in place of a bare index; gtest allows
// no spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(Transports, BundleCacheTest, ::testing::Values(Via::Files, Via::Http),
                         [](const ::testing::TestParamInfo<Via>& param) {
                           return std::string(param.param == Via::Files ? "Files" : "Http");
                         });

// Goes through the cache's life in order: version 1 is stored, failing attempts at version 2 leave
// it alone, and a good version 2 takes its place. Later steps rely on the state left by earlier
// ones.
TEST_P(BundleCacheTest, KeepsWhatCheckedOutAndNothingElse) {
  const Bytes v1 = MakeBundle("icons_android", ICONS, 1);
  Publish("icons_android", v1, 1);
  Cache("icons_android");
  EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(1)));
  EXPECT_TRUE(cache->OpenCached("icons_android", testing::Hash(1), testing::Crc(v1)));

  // A second request of the same version does not fetch: the published file may be gone.
  std::filesystem::remove_all(server.Path());
  // Nothing is published at this URL and the server's files are gone, so a bundle can only come
  // from the cache. The result is checked without waiting.
  auto again = cache->Request("icons_android", UrlOf("nowhere"), testing::Hash(1), testing::Crc(v1));
  ASSERT_TRUE(again->IsDone()) << "at once, from the cache";
  EXPECT_EQ(again->Error(), "");
  EXPECT_TRUE(again->Bundle());

  // A new version that fails, each way, leaves the cache as it was.
  const Bytes v2 = MakeBundle("icons_android", ICONS, 2);
  // An unpadded zip without a comment ends in a 22-byte end record, so losing 30 bytes removes it
  // and part of the directory before it.
  Bytes cut(v2.begin(), v2.end() - 30);
  struct Case {
    const char* what;
    Bytes published;
    uint32_t crc;
    const char* error;
  };
  // The same cut bytes are tried twice: with the CRC of the whole v2 the checksum refuses them,
  // and with 0 no CRC is compared, so opening the archive has to. The third is a whole archive
  // whose manifest says "other", which only the name comparison can catch.
  const Case cases[] = {
      {"cut off, with the record's CRC", cut, testing::Crc(v2), "CRC mismatch"},
      {"cut off, without a CRC", cut, 0, "archive"},
      {"another bundle's archive", MakeBundle("other", ICONS), 0, "not 'icons_android'"},
  };
  for (const Case& c : cases) {
    const std::string url = Publish("icons_android", c.published, 2);
    auto request = Fetch("icons_android", url, testing::Hash(2), c.crc);
    ASSERT_TRUE(request) << c.what;
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.what << ": " << request->Error();
    EXPECT_FALSE(request->Bundle());
    EXPECT_FALSE(cache->IsCached("icons_android", testing::Hash(2))) << c.what;
    EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(1))) << c.what << ": the old version stays";
    // One entry means that version 1's file is alone, with no partial download beside it.
    EXPECT_EQ(data.Entries(data / "Bundles/icons_android").size(), 1u) << c.what << ": no temporary left";
  }
  auto missing = Fetch("icons_android", UrlOf("absent"), testing::Hash(2), 0);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Error(), overHttp ? "HTTP status 404" : "no such file");
  EXPECT_TRUE(cache->IsCached("icons_android", testing::Hash(1)));

  // The good one replaces the old version.
  const std::string url = Publish("icons_android", v2, 2);
  auto request = Fetch("icons_android", url, testing::Hash(2), testing::Crc(v2));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Bundle()->Version(), 2);
  EXPECT_EQ(request->BytesDownloaded(), v2.size());
  // Exact equality also proves that version 1's file was deleted when version 2 came in.
  EXPECT_EQ(data.Entries(data / "Bundles/icons_android"), (std::vector<std::string>{testing::HashToHexForTest(2) + ".bundle"}));
}

// The names hold separators, a parent step or a leading dot. Each request is done on return,
// without waiting, and the data directory stays empty, so the refusal comes before any file is
// made.
TEST_F(BundleTest, AHostileNameNeverReachesAPath) {
  for (const char* name : {"../user_data", "a/b", "", ".hidden", "lpid\\x"}) {
    auto request = cache->Request(name, "file:///etc/passwd", testing::Hash(1), 0);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "refused bundle name") << name;
    EXPECT_FALSE(cache->IsCached(name, testing::Hash(1)));
  }
  EXPECT_TRUE(data.Entries().empty());
}

// The file keeps its expected name while its contents change, so OpenCached has to look at the
// bytes to notice. It must then fail, delete the file and log the drop.
TEST_P(BundleCacheTest, DropsACachedCopyThatNoLongerChecksOut) {
  const Bytes v1 = MakeBundle("icons_android", ICONS, 1);
  Publish("icons_android", v1, 1);
  Cache("icons_android");
  const auto file = data / ("Bundles/icons_android/" + testing::HashToHexForTest(1) + ".bundle");
  platform::testing::WriteText(file, "garbage");
  // Has to exist before OpenCached runs, or the message would go by unrecorded.
  platform::testing::LogCapture log;
  EXPECT_FALSE(cache->OpenCached("icons_android", testing::Hash(1), testing::Crc(v1)));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(log.Contains("cached bundle 'icons_android' dropped"));
}

// A class of its own lets these tests run over HTTP alone. gtest ties tests to the fixture named
// in TEST_P, so those of BundleCacheTest are not run again here.
class BundleOverHttpTest : public BundleCacheTest {};
INSTANTIATE_TEST_SUITE_P(Http, BundleOverHttpTest, ::testing::Values(Via::Http),
                         [](const ::testing::TestParamInfo<Via>&) { return std::string("Loopback"); });

TEST_P(BundleOverHttpTest, AFailedTransferLeavesTheCacheAsItWas) {
  Publish("icons_android", MakeBundle("icons_android", ICONS, 1), 1);
  Cache("icons_android");
  const Bytes v2 = MakeBundle("icons_android", ICONS, 2);
  const std::string url = Publish("icons_android", v2, 2);
  struct Case {
    const char* what;
    framework::testing::Fault fault;
    const char* error;
    size_t bytes;  // that came in
  };
  // The byte counts show that whatever arrived is counted, even from a failed transfer:
  // "<html>busy</html>" is 6 + 4 + 7 = 17 bytes, the cut transfer brings half of v2, and the
  // dropped one brings none.
  const Case cases[] = {
      {"a wrong status with an error page", framework::testing::Fault::Status(503, "<html>busy</html>"),
       "HTTP status 503", 17},
      {"cut off midway", framework::testing::Fault::CutOff(v2.size() / 2), "network failure", v2.size() / 2},
      {"dropped before the body", framework::testing::Fault::Drop(), "network failure", 0},
  };
  for (const Case& c : cases) {
    bundleHost.AddFault("bundles/icons_android-2", c.fault);
    auto request = Fetch("icons_android", url, testing::Hash(2), testing::Crc(v2));
    ASSERT_TRUE(request) << c.what;
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.what << ": " << request->Error();
    EXPECT_EQ(request->BytesDownloaded(), c.bytes) << c.what;
    EXPECT_FALSE(request->Bundle()) << c.what;
    EXPECT_EQ(data.Entries(data / "Bundles/icons_android"),
              (std::vector<std::string>{testing::HashToHexForTest(1) + ".bundle"}))
        << c.what << ": the old version stays, nothing beside it";
  }
  // Three cases and three requests: a failed transfer is not tried again by itself.
  EXPECT_EQ(bundleHost.PageRequestCount("bundles/icons_android-2"), 3u);
}

// Lets go of a request while the server still holds back its answer.
TEST_P(BundleOverHttpTest, ARequestLetGoMidwayStopsItsTransferAndCachesNothing) {
  const std::string url = Publish("icons_android", MakeBundle("icons_android", ICONS, 1), 1);
  bundleHost.AddFault("bundles/icons_android-1", framework::testing::Fault::Delay(5));
  auto request = cache->Request("icons_android", url, testing::Hash(1), 0);
  // Waits until the server has seen the request, so that Release meets a transfer under way and
  // not one still to be sent.
  ASSERT_TRUE(Await([&] { return bundleHost.PageRequestCount("bundles/icons_android-1") == 1; }));
  http.Poll();
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Progress(), 0.0f) << "nothing in yet";
  request->Release();
  // Release ends the request at once with its own error, and the empty in-flight count shows that
  // the transfer was stopped too.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "released before it ended");
  EXPECT_EQ(http.InFlight(), 0u);
  EXPECT_FALSE(cache->IsCached("icons_android", testing::Hash(1)));
}

}  // namespace
}  // namespace framework
