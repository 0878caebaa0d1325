/*
 * Tests atlas lookup, name splitting and FindSprite against a temporary assets folder. The fixture
 * writes one atlas table with its image and one plain image, then points Resources at the folder
 * for the length of each test. Images are bare PNG headers, which is enough because the code under
 * test reads sizes and no pixels.
 */
#include "platform/engine/SpriteAtlas.h"

#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/system/TempFolder.h"
#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

// A PNG's first 24 bytes: the signature and an IHDR of the size given.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  // The 13 is the length of the IHDR data. Width and height follow with the high byte first, so 20
  // is written as 0, 0, 0, 20.
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  return b;
}

class SpriteAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root outlives a single test, so it is kept here and put back in TearDown.
    previous = Resources::Root();
    Resources::SetRoot(root.Path());
    std::filesystem::create_directories(root / "Sprites/Atlases");
    // The second coin has a different rect, so a test can tell which of the two entries was used.
    testing::WriteText(root / "Sprites/Atlases/Icons.json", R"({"sprites": [
      {"name": "coin", "rect": {"x": 0, "y": 0, "width": 16, "height": 8}},
      {"name": "gem", "rect": {"x": 16, "y": 8, "width": 16, "height": 24}},
      {"name": "coin", "rect": {"x": 99, "y": 99, "width": 1, "height": 1}}]})");
    const auto png = PngHeader(32, 32);
    // Built from a range because the header holds zero bytes, at which a C string would end.
    testing::WriteText(root / "Sprites/Atlases/Icons.png", std::string(png.begin(), png.end()));
    const auto apple = PngHeader(20, 10);
    testing::WriteText(root / "Sprites/apple.png", std::string(apple.begin(), apple.end()));
  }
  void TearDown() override {
    // Repeated here because a failed ASSERT leaves a test before its own Unregister; removing an
    // absent name does nothing.
    RuntimeImages::Unregister("Bundles/icons/star.png");
    Resources::SetRoot(previous);
  }

  testing::TempFolder root;
  std::filesystem::path previous;
};

TEST_F(SpriteAtlasTest, LooksSpritesUpByNameAndNamesThemForTheRenderers) {
  auto atlas = SpriteAtlas::Load("Sprites/Atlases/Icons");
  ASSERT_TRUE(atlas);
  // Counts table entries, so the repeated coin is included.
  EXPECT_EQ(atlas->SpriteCount(), 3u);
  auto coin = atlas->GetSprite("coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->name, "Sprites/Atlases/Icons#coin");
  EXPECT_EQ(coin->size, Vec2(16, 8)) << "the first of a repeated name wins";
  EXPECT_FALSE(atlas->GetSprite("Coin")) << "names are exact";
  EXPECT_FALSE(atlas->GetSprite("missing"));

  // The image is uploaded bottom row first: the top-left sprite sits at the top in v.
  EXPECT_EQ(SpriteAtlas::UvRect(atlas->Find("coin")->rect, 32, 32), Vec4(0, 0.75f, 0.5f, 1));
  // By the formula: u from 16/32 to 32/32, v from 1 - (8 + 24)/32 = 0 to 1 - 8/32 = 0.75.
  EXPECT_EQ(SpriteAtlas::UvRect(atlas->Find("gem")->rect, 32, 32), Vec4(0.5f, 0, 1, 0.75f));
}

TEST_F(SpriteAtlasTest, SplitsOnlyNamesOfAnAtlasAndASprite) {
  struct Case {
    const char* name;
    bool atlasSprite;
    const char* atlas;
    const char* sprite;
  };
  for (const Case& c : {Case{"Sprites/Atlases/Icons#coin", true, "Sprites/Atlases/Icons", "coin"},
                        Case{"A#b#c", true, "A#b", "c"}, Case{"Sprites/coin", false, "", ""},
                        Case{"#coin", false, "", ""}, Case{"Icons#", false, "", ""}}) {
    std::string_view atlas, sprite;
    EXPECT_EQ(SpriteAtlas::Split(c.name, atlas, sprite), c.atlasSprite) << c.name;
    // The views are compared just for names that split, since Split does not set them otherwise.
    if (c.atlasSprite) {
      EXPECT_EQ(atlas, c.atlas);
      EXPECT_EQ(sprite, c.sprite);
    }
  }
}

TEST_F(SpriteAtlasTest, FindsSpritesOfFilesAtlasesAndRunTimeImages) {
  auto star = PngHeader(4, 6);
  RuntimeImages::Register("Bundles/icons/star.png", std::make_shared<const std::vector<uint8_t>>(star));
  struct Case {
    const char* name;
    bool found;
    Vec2 size;
  };
  // The bare apple is found through the Sprites/ folder, and the gem reports the size of its rect,
  // not the 32 x 32 of the atlas image.
  for (const Case& c : {Case{"Sprites/apple", true, {20, 10}}, Case{"apple", true, {20, 10}},
                        Case{"Sprites/Atlases/Icons#gem", true, {16, 24}}, Case{"Bundles/icons/star.png", true, {4, 6}},
                        Case{"Sprites/Atlases/Icons#none", false, {}}, Case{"pear", false, {}}}) {
    auto sprite = FindSprite(c.name);
    // An ASSERT, because the sprite is dereferenced below.
    ASSERT_EQ(sprite.has_value(), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(sprite->name, c.name);
      EXPECT_EQ(sprite->size, c.size) << c.name;
    }
  }
  RuntimeImages::Unregister("Bundles/icons/star.png");
  EXPECT_FALSE(FindSprite("Bundles/icons/star.png"));
}

TEST_F(SpriteAtlasTest, ABrokenTableIsLoggedAndLoadsNothing) {
  // A number where the rect should be makes reading the table fail, which logs the atlas path; the
  // missing atlas below already stops at loading its JSON.
  testing::WriteText(root / "Sprites/Atlases/Broken.json", R"({"sprites": [{"name": "x", "rect": 5}]})");
  testing::LogCapture log;
  EXPECT_FALSE(SpriteAtlas::Load("Sprites/Atlases/Broken"));
  EXPECT_FALSE(SpriteAtlas::Load("Sprites/Atlases/Missing"));
  EXPECT_TRUE(log.Contains("sprite atlas 'Sprites/Atlases/Broken'"));
}

}  // namespace
}  // namespace platform
