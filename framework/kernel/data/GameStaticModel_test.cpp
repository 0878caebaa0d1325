/*
 * Tests the static game model from two sides: the records it holds and the copy of the game data
 * it starts from. The first fixture populates a model from JSON text and reads it back through the
 * interface and the typed getters, with a recording analytics object catching the missing-record
 * reports. The second derives from it, adds a temporary assets folder and crypto settings, and
 * drives the choice between shipped, saved and downloaded text by digest. The last test uses
 * neither fixture and starts a default model from the build's own bundle.
 */
#include "framework/kernel/data/GameStaticModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/kernel/data/DataTestSupport.h"
#include "framework/kernel/data/GameDataReply.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/util/CryptUtils.h"
#include "framework/server/CoreServerSettings.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
namespace serial = platform::serial;

// A game's own in-app record, as a game extends the framework's.
class ShopInApp : public InAppStaticModel {
 public:
  std::vector<std::string> boosters;
  static void Describe(serial::Fields<ShopInApp>& f) {
    // The base call brings in the inherited fields such as "id" and "sku"; without it a record
    // read from JSON would carry its boosters and nothing else.
    f.Base<InAppStaticModel>();
    f("boosters", &ShopInApp::boosters);
  }
};
// Derives from the model's own record type, so it can stand in a ShopInApp entry when the JSON
// names it in "$type".
class BigShopInApp : public ShopInApp {
 public:
  int32_t tier = 0;
  static void Describe(serial::Fields<BigShopInApp>& f) {
    f.Base<ShopInApp>();
    f("tier", &BigShopInApp::tier);
  }
};
using ShopModel = GameStaticModel<ShopInApp>;

class StaticModelTest : public testing::DataTest {
 protected:
  StaticModelTest() {
    // The fixture is constructed anew for each test, but a function-local static is initialized
    // once, so the type name is registered a single time per process.
    static const bool registered = [] {
      serial::RegisterType<ShopInApp, BigShopInApp>("BigShopInApp");
      return true;
    }();
    (void)registered;
    // Nothing here runs the container, so Inject is not called and the recorder has to be handed
    // over directly.
    model->SetAnalyticsProvider(analytics);
  }

  // The analytics errors sent so far, as "name severity message".
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    // Other kinds of event are skipped, so a test comparing the whole list is not disturbed by
    // them.
    for (const auto& event : analytics->events)
      if (const auto* error = dynamic_cast<const ErrorEvent*>(event.get()))
        out.push_back(error->Name + " " + std::to_string(static_cast<int>(error->Severity)) + " " + error->Message);
    return out;
  }

  std::shared_ptr<testing::RecordingAnalytics> analytics = std::make_shared<testing::RecordingAnalytics>();
  std::shared_ptr<ShopModel> model = std::make_shared<ShopModel>();
  std::shared_ptr<GameDynamicModel> dynamicModel = std::make_shared<GameDynamicModel>();
};

TEST_F(StaticModelTest, TheLoginReplyFixtureFillsTheDefinitionsInTheServersOrder) {
  // The reply is built over both models, so populating it writes the definitions straight into the
  // model the test then reads.
  GameDataReply reply(model, dynamicModel);
  const serial::Result result = serial::PopulateText(reply, Fixture("login_reply.json"));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(reply.gameDataBundle.bundleName, "gamedata");

  // ElementsAre compares order as well as content. The ids are not alphabetical here, so a
  // container that sorted its keys would fail.
  EXPECT_THAT(model->InApps(), ElementsAre("pack_large", "pack_small", "no_ads"));
  EXPECT_THAT(model->Resources(), ElementsAre("lives", "coins", "gems"));
  // Reading through the interface yields the framework's record types, while the same getter on
  // the concrete model yields ShopInApp.
  const IGameStaticModel& face = *model;
  // An assertion rather than an expectation, because the next lines dereference the result and a
  // null would crash the whole run.
  ASSERT_NE(face.GetInApp("pack_small"), nullptr);
  EXPECT_EQ(face.GetInApp("pack_small")->sku, "com.snake.coins.small");
  EXPECT_TRUE(face.GetInApp("pack_small")->IsWarehouseFilled("coins"));
  std::shared_ptr<const ShopInApp> typed = model->GetInApp("pack_large");  // the game's own type
  EXPECT_EQ(typed->GetResourcesCount(), 1);
  EXPECT_EQ(face.GetInGame("lives_refill")->amount_result, 3);
  EXPECT_FALSE(face.GetResource("lives")->premium);
  EXPECT_EQ(face.GetPremiumResourceId(), "coins");  // the first premium one in the server's order
  std::vector<std::string> resourceOrder;
  for (const auto& r : face.GetResourcesArray()) resourceOrder.push_back(r->id);
  EXPECT_THAT(resourceOrder, ElementsAre("lives", "coins", "gems"));
  EXPECT_EQ(face.GetCrc("themes"), "19fe00");
  EXPECT_EQ(face.GetCharacter("hero")->id, "hero");
  EXPECT_EQ(face.GetBuilding("farm")->build_cost_1, (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(face.GetConfiguration()->video_ad_providers_order, (std::vector<std::string>{"AppLovinMax", "House"}));
  const auto leveling = face.GetLeveling();
  ASSERT_EQ(leveling.size(), 1u);
  // Curve() is taken into a local and changed there; the second call must still give the original
  // four points, so holders of a record cannot alter it through its curve.
  std::vector<float> curve = leveling.at("hero_xp")->Curve();
  curve[0] = 99;  // a copy
  EXPECT_EQ(leveling.at("hero_xp")->Curve(), (std::vector<float>{0, 100, 250.5f, 500}));
  const auto bundle = face.GetBundleModel("ui_atlas");
  EXPECT_EQ(bundle->URL(), "https://cdn.example.invalid/bundles/ui_atlas");
  // This value is above 2147483647, the largest signed 32-bit number, so it also shows that the
  // checksum is kept unsigned.
  EXPECT_EQ(bundle->CRC(), 4042322160u);
  // The hash is optional and must be present before the next line dereferences it; index 15 is its
  // sixteenth byte.
  ASSERT_TRUE(bundle->HASH());
  EXPECT_EQ((*bundle->HASH())[15], 0xff);
  EXPECT_NE(face.GetItem("hat"), nullptr);
  EXPECT_NE(face.GetInventory("backpack"), nullptr);
  EXPECT_NE(face.GetArena("arena_1"), nullptr);
  EXPECT_NE(face.GetQuestGroup("week_1"), nullptr);
  EXPECT_NE(face.GetQuest("eat_100"), nullptr);
  EXPECT_NE(face.GetGachaSpin("daily_spin"), nullptr);
  EXPECT_NE(face.GetChest("wooden"), nullptr);
}


TEST_F(StaticModelTest, AMissingDefinitionIsReportedAsMissingStaticAndAnswersNull) {
  ASSERT_TRUE(serial::PopulateText(*model, R"({"inApps": {"a": {"id": "a"}}})").ok());
  const IGameStaticModel& face = *model;
  EXPECT_EQ(face.GetInApp("nope"), nullptr);
  EXPECT_EQ(face.GetCrc("levels"), "");  // the empty text, not a failure
  EXPECT_EQ(face.GetConfiguration(), nullptr);
  EXPECT_EQ(face.GetResource("gold"), nullptr);
  // The reports come in the order of the four calls above, one for each lookup that found nothing.
  // A configuration has no id of its own, so its report uses "config".
  EXPECT_THAT(Reports(), ElementsAre("MISSING_STATIC 3 Missing static of type InApp with id nope",
                                     "MISSING_STATIC 3 Missing static of type Crc with id levels",
                                     "MISSING_STATIC 3 Missing static of type Configuration with id config",
                                     "MISSING_STATIC 3 Missing static of type Resource with id gold"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Missing static of type InApp with id nope"));
  EXPECT_EQ(face.GetPremiumResourceId(), std::nullopt);  // nothing to report
  EXPECT_TRUE(face.GetLeveling().empty());
  // Still four: a model with no premium resource and one with no leveling are ordinary states, so
  // neither call above added a report.
  EXPECT_EQ(Reports().size(), 4u);
}

TEST_F(StaticModelTest, SettersCheckTheRecordTypeAndAForeignRecordLeavesAnEmptyEntry) {
  IGameStaticModel& face = *model;
  auto own = std::make_shared<ShopInApp>();
  own->id = "own";
  face.SetInApp("own", own);
  // A plain InAppStaticModel is not a ShopInApp, so the model cannot keep it as its own type. The
  // key is still entered, which is why the list below has both ids while the lookup gives null.
  face.SetInApp("foreign", std::make_shared<InAppStaticModel>());
  EXPECT_EQ(model->GetInApp("own"), own);
  EXPECT_THAT(face.InApps(), ElementsAre("own", "foreign"));
  EXPECT_EQ(face.GetInApp("foreign"), nullptr);
  EXPECT_TRUE(Reports().empty());  // held, though empty: nothing is missing
  face.SetCrc("levels", "abc");
  auto chest = std::make_shared<ChestStaticModel>();
  face.SetChest("wooden", chest);
  EXPECT_EQ(face.GetChest("wooden"), chest);
  // The empty entry is written as null instead of being left out, and the entries keep the order
  // in which they were set.
  EXPECT_EQ(face.GetSerializedInAppData(), R"({"own":)" + serial::WriteText(*own) + R"(,"foreign":null})");
  face.Clear();
  EXPECT_TRUE(face.InApps().empty());
  EXPECT_TRUE(face.Crcs().empty());
}

TEST_F(StaticModelTest, NewGameDataReplacesRecordsWholeAndKeepsWhatItDoesNotName) {
  ASSERT_TRUE(serial::PopulateText(*model, R"({"inApps": {"a": {"id": "a", "sku": "s", "amount1": 5},
                                                          "b": {"id": "b"}},
                                               "resources": {"coins": {"id": "coins"}}})")
                  .ok());
  // Holding the pointer across the second load is the point of the test: code that fetched a
  // record earlier must not see it change underneath.
  const auto heldA = model->GetInApp("a");
  // The second text gives "a" no sku. Because a fresh record is filled, the sku falls back to
  // empty and does not inherit "s" from the old one; "b" is not named and stays.
  ASSERT_TRUE(serial::PopulateText(*model, R"({"inApps": {"a": {"id": "a", "amount1": 7}}, "resources": null})").ok());
  const auto newA = model->GetInApp("a");
  EXPECT_NE(newA, heldA);  // replaced, never edited: the holder keeps its record
  EXPECT_EQ(heldA->sku, "s");
  EXPECT_EQ(newA->sku, "");
  EXPECT_EQ(newA->amount1, 7);
  EXPECT_NE(model->GetInApp("b"), nullptr);
  EXPECT_NE(model->GetResource("coins"), nullptr);  // a null map leaves the map as it was
}

TEST_F(StaticModelTest, TypeNamesChooseOnlyAmongTheRegisteredRecordTypes) {
  ASSERT_TRUE(serial::PopulateText(*model, R"({"inApps": {"a": {"id": "a", "sku": "old"}}})").ok());
  // The type name comes from the data, so an unregistered one must fail the whole read with an
  // error, not fall back to the declared type. The differing sku shows whether any of it was
  // applied.
  const serial::Result unknown =
      serial::PopulateText(*model, R"({"inApps": {"a": {"$type": "ShellCommand", "id": "a", "sku": "new"}}})");
  EXPECT_FALSE(unknown.ok());
  EXPECT_THAT(unknown.error(), ::testing::HasSubstr("unknown type 'ShellCommand'"));
  EXPECT_EQ(model->GetInApp("a")->sku, "old");  // left as it was
  ASSERT_TRUE(serial::PopulateText(*model, R"({"inApps": {"a": {"$type": "BigShopInApp", "id": "a", "tier": 3}}})").ok());
  // The getter's static type is ShopInApp, so the cast is what proves that the object created was
  // the derived one.
  const auto* big = dynamic_cast<const BigShopInApp*>(model->GetInApp("a").get());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->tier, 3);
}

// Game-data copies: shipped under a test assets root, saved in the preferences.
class BundleChoiceTest : public StaticModelTest {
 protected:
  // The record id marks this text: a model listing "shipped" was filled from CONTENT, wherever
  // that copy was stored. Tests needing to tell two copies apart give the other one a different
  // id.
  static constexpr const char* CONTENT = R"({"gameData": {"inApps": {"shipped": {"id": "shipped"}}}})";
  static constexpr std::string_view KEY = "0123456789abcdef0123456789abcdef";
  static constexpr std::string_view IV = "abcdef9876543210";

  BundleChoiceTest() {
    platform::Resources::SetRoot(assets.Path());
    // The settings carry the key and the vector as Base64 text, while the encryption calls in the
    // tests take the raw bytes.
    settings->cryptoKey = CryptUtils::Base64Encode(KEY);
    settings->cryptoIV = CryptUtils::Base64Encode(IV);
    model->SetServerSettings(settings);
  }
  // Callers pass the bundle name and checksum joined by "-", since the shipped file is looked up
  // by both; the extension is added here.
  void Ship(const std::string& fileName, const std::string& text) {
    std::filesystem::create_directories(assets / "data_bundles");
    platform::testing::WriteText(assets / "data_bundles" / (fileName + ".json"), text);
  }
  // The keys are spelled out instead of taken from the model's constants, so renaming a constant,
  // which would orphan copies already saved on devices, fails these tests.
  void Save(const std::string& name, const std::string& crc, const std::string& content) {
    prefs->SetString("gdbn", name);
    prefs->SetString("gdc", crc);
    prefs->SetString("gdf", content);
  }
  bool Use(const std::string& name, const std::string& crc) {
    StaticModelTarget target(*model);
    return model->UseBundleInCache(target, name, crc);
  }
  bool Download(const std::string& name, const std::string& crc, const std::string& content) {
    StaticModelTarget target(*model);
    return model->SetAndSave(target, name, crc, content);
  }

  platform::testing::TempFolder assets;
  std::shared_ptr<CoreServerSettings> settings = std::make_shared<CoreServerSettings>();
  // The digest of CONTENT exactly. Any other text stored under this checksum is therefore a
  // mismatch, which several tests rely on.
  const std::string crc = CryptUtils::Md5(CONTENT);
};

// With nothing shipped and nothing saved the answer is a quiet false: a first start is not an
// error and leaves no log line.
TEST_F(BundleChoiceTest, AFreshInstallationHasNoCopy) {
  EXPECT_FALSE(Use("gd", crc));
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(BundleChoiceTest, TheShippedCopyComesFirstAndWritesNothing) {
  Ship("gd-" + crc, CONTENT);
  // Both copies are present under the same name and checksum, and only their record ids differ, so
  // the list of ids tells which was taken.
  const std::string saved = R"({"gameData": {"inApps": {"saved": {"id": "saved"}}}})";
  Save("gd", crc, saved);
  EXPECT_TRUE(Use("gd", crc));
  EXPECT_TRUE(log.Contains("Using GameData from file cache! gd"));
  EXPECT_THAT(model->InApps(), ElementsAre("shipped"));
  EXPECT_EQ(prefs->GetString("gdf"), saved);
}

TEST_F(BundleChoiceTest, AShippedCopyWithAnotherDigestFallsThroughToTheSavedCopySilently) {
  // The file name claims the checksum of CONTENT but the body differs, so the name alone must not
  // be enough to accept it.
  Ship("gd-" + crc, R"({"gameData": {"inApps": {"tampered": {}}}})");
  Save("gd", crc, CONTENT);
  EXPECT_TRUE(Use("gd", crc));
  // The id "shipped" comes from the saved copy here, because CONTENT was what Save stored;
  // "tampered" would mean the file had been used.
  EXPECT_THAT(model->InApps(), ElementsAre("shipped"));
  EXPECT_TRUE(log.Contains("Using GameData from cache! gd"));
  EXPECT_FALSE(log.Contains("file cache"));
}

TEST_F(BundleChoiceTest, AnAlteredSavedCopyIsNotUsed) {
  // Name and checksum match the request, so only hashing the stored text itself can reveal the
  // change.
  Save("gd", crc, R"({"gameData": {}})");
  EXPECT_FALSE(Use("gd", crc));
  EXPECT_TRUE(log.Contains("GameData cache file wrong CRC. Local=" + CryptUtils::Md5(R"({"gameData": {}})") +
                           " Remote=" + crc + " Requesting a new file."));
  EXPECT_TRUE(model->InApps().empty());
}

TEST_F(BundleChoiceTest, ADownloadIsUsedAndSavedOnlyWhenItsDigestIsTheServersChecksum) {
  Save("old", "c0ffee", "old content");
  // The content is well formed and only the checksum is wrong, so the refusal is due to the digest
  // and must come before the model or the preferences are touched.
  EXPECT_FALSE(Download("gd", "ffffffffffffffffffffffffffffffff", CONTENT));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "does not match its checksum"));
  EXPECT_TRUE(model->InApps().empty());
  EXPECT_EQ(prefs->GetString("gdbn"), "old");  // the old copy stays
  EXPECT_EQ(prefs->GetString("gdf"), "old content");

  EXPECT_TRUE(Download("gd", crc, CONTENT));
  EXPECT_TRUE(log.Contains("New game data used and saved for next boot ups gd"));
  EXPECT_THAT(model->InApps(), ElementsAre("shipped"));
  EXPECT_EQ(prefs->GetString("gdbn"), "gd");
  EXPECT_EQ(prefs->GetString("gdc"), crc);
  EXPECT_EQ(prefs->GetString("gdf"), CONTENT);
  // Emptied first, so that the records found afterwards can only have come from the saved copy.
  model->Clear();
  EXPECT_TRUE(Use("gd", crc));  // the next start takes the saved copy
  EXPECT_THAT(model->InApps(), ElementsAre("shipped"));
}

TEST_F(BundleChoiceTest, UnreadableCopiesAreMissesWithOneErrorLine) {
  // Cut-off JSON saved with its own correct digest: it passes the checksum and fails in the
  // parser, a different path from an altered copy.
  const std::string broken = R"({"gameData": {"inApps": )";
  Save("gd", CryptUtils::Md5(broken), broken);
  EXPECT_FALSE(Use("gd", CryptUtils::Md5(broken)));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << log.Dump();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "UNABLE TO DESERIALIZE GAME STATIC DATA CONTENT. FORCING RELOAD. "));
  // Clearing lets the next count cover the download alone.
  log.Clear();
  // This text parses, but "inApps" is a number where a map is expected, so the failure comes while
  // populating. It too must give one error line and no save.
  EXPECT_FALSE(Download("gd", CryptUtils::Md5(R"({"gameData": {"inApps": 5}})"), R"({"gameData": {"inApps": 5}})"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << log.Dump();
  EXPECT_EQ(prefs->GetString("gdf"), broken);  // nothing saved
}

TEST_F(BundleChoiceTest, EncryptedBundlesAreShippedUnderTheSuffixedNameAndDeciphered) {
  settings->_encryptedBundle = true;
  // The checksum in the file name is that of the plain text, not of the encrypted bytes written to
  // the file.
  Ship("gd-v2-" + crc, CryptUtils::Encrypt(CONTENT, KEY, IV));
  EXPECT_TRUE(Use("gd", crc));
  EXPECT_TRUE(log.Contains("Using GameData from file cache! gd-v2"));
  EXPECT_THAT(model->InApps(), ElementsAre("shipped"));
}

TEST_F(BundleChoiceTest, AShippedCopyThatDoesNotDecipherIsAMissAndTheSavedCopyServes) {
  settings->_encryptedBundle = true;
  // One changed character is enough to make deciphering fail, while the file name and checksum
  // stay right.
  std::string otherKey(KEY);
  otherKey[3] = 'x';
  Ship("gd-v2-" + crc, CryptUtils::Encrypt(CONTENT, otherKey, IV));  // broken padding under KEY
  Save("gd", crc, CONTENT);  // saved deciphered, under the server's own name
  EXPECT_TRUE(Use("gd", crc));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "does not decipher"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << log.Dump();
  // The log names the bundle with its suffix although the saved entry is stored under plain "gd".
  EXPECT_TRUE(log.Contains("Using GameData from cache! gd-v2"));
  // The failure message must not carry the key into the log.
  EXPECT_FALSE(log.Contains(std::string(KEY)));
}

TEST(ShippedGameData, TheBuildsBundleMatchesItsChecksumAndFillsTheModel) {
  platform::testing::LogCapture log;
  auto prefs = std::make_shared<platform::MemoryPreferences>();
  platform::Preferences::SetCurrent(prefs);
  // The default record types and no setters: everything the model needs to start has to come from
  // the build's assets.
  GameStaticModel<> model;
  model.Initialize();  // as the container does once the installers ran
  EXPECT_TRUE(log.Contains("Using GameData from file cache! gamedata")) << log.Dump();
  EXPECT_TRUE(log.Contains("Game data holds")) << log.Dump();
  EXPECT_FALSE(model.InApps().empty());
  EXPECT_EQ(model.GetPremiumResourceId(), "coins");
  EXPECT_TRUE(model.GetConfiguration()->video_ads_enabled);
  EXPECT_EQ(model.GetInGame("lives_refill")->amount, 500);
  // Starting from the shipped copy must not store it in the preferences as well.
  EXPECT_TRUE(prefs->GetString("gdf").empty());
  // The current preferences are shared by the process, so a fresh empty set is left for whatever
  // runs next.
  platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
}

}  // namespace
}  // namespace framework
