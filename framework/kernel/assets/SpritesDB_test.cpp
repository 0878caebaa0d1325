/*
 * Takes one small database through adding, index access, saving, reading back and deleting. The
 * steps build on each other: the deletions at the end rely on the entries added at the start.
 */
#include "framework/kernel/assets/SpritesDB.h"

#include "framework/kernel/assets/AssetTestSupport.h"
#include "platform/serial/Serial.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using SpritesDBTest = testing::AssetTest;

TEST_F(SpritesDBTest, KeepsSpritesByPackingTagAndSavesThemWhole) {
  SpritesDB db;
  db.Add("icons", "coin", "g1");
  db.Add("icons", "gem", "g2");
  db.Add("icons", "coin", "g9");  // a name that is there already: ignored
  db.Add("ui", "panel", "g2");
  EXPECT_EQ(db.AtlasCount(), 2u);
  EXPECT_EQ(db.SpritesCount(), 3u);
  EXPECT_EQ(db.GetAllPackingTags(), (std::vector<std::string>{"icons", "ui"}));
  AtlasData* icons = db.GetAtlasAt(0);
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->Name, "icons");
  EXPECT_EQ(icons->GetAllGUID(), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(icons->GetGUIDAt(1), "g2");

  platform::testing::LogCapture log;
  // Three calls out of range, one error line each: atlas 2 of 2, sprite 5 of 2, and
  // DeleteAtlas(7), which logs through GetAtlasAt.
  EXPECT_FALSE(db.GetAtlasAt(2));
  EXPECT_EQ(icons->GetGUIDAt(5), "");
  db.DeleteAtlas(7);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
  EXPECT_EQ(db.AtlasCount(), 2u);

  ASSERT_TRUE(db.Save());
  SpritesDB read;
  ASSERT_TRUE(platform::serial::PopulateText(read, platform::testing::ReadText(assets / "Atlas.json")).ok());
  EXPECT_EQ(read.SpritesCount(), 3u);
  // The second atlas is "ui", whose one sprite, panel, has the id g2.
  EXPECT_EQ(read.GetAtlasAt(1)->GetGUIDAt(0), "g2");
  EXPECT_EQ(assets.Entries(), (std::vector<std::string>{"Atlas.json"})) << "no temporary left";

  // This takes gem; the next line takes coin and passes over the name that is not there, which
  // leaves 0.
  icons->DeleteGUID("g2");
  icons->Delete(std::vector<std::string>{"coin", "absent"});
  EXPECT_EQ(icons->Count(), 0u);
  db.DeleteAtlas(0);
  EXPECT_EQ(db.GetAllPackingTags(), (std::vector<std::string>{"ui"}));
}

}  // namespace
}  // namespace framework
