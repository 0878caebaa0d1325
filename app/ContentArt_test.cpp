// Every sprite and texture the content names has a file the window can read, so no run
// draws a flat square where art belongs. The pictures are drawn by scripts/make_art.py:
// a name missing here wants a row in its table (scripts/art/recipes.py).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/window/Textures.h"

namespace app {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Keys whose text values name a sprite or a texture, wherever they stand in the content
// (component settings, data assets, records inside them).
const std::set<std::string> PICTURE_KEYS = {
    "sprite", "texture", "Sprite", "Icon", "_sprite", "_coinSprite", "_objectiveBackground", "_completedBackground",
    "_loadingScreenBackgroundTile", "WinMenuIllustration", "BiomasMenuLockedIllustration",
    "BiomasMenuUnlockedIllustration", "normalSprite", "successSprite", "errorSprite", "icon", "flyingIcon",
    "_arrowSprite", "_defaultIconSprite", "Icon", "_availableSprites", "_infiniteLivesSprite", "_unknownBiomaIllustration",
};

// Keys that look like a picture's but name something drawn at run time: a camera's render target.
const std::set<std::string> NOT_PICTURE_KEYS = {"targetTexture"};

// Words in a key that make it look like a picture's; such a key outside PICTURE_KEYS whose
// value is no object path, asset or colour is a new kind of picture reference this test
// must learn about.
bool LooksLikeAPictureKey(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"sprite", "texture", "illustration", "icon", "tile", "image"})
    if (key.find(word) != std::string::npos) return true;
  return false;
}

struct Reference {
  std::string file, key, name;
};

struct Scan {
  std::vector<Reference> pictures;
  std::vector<std::string> unknownKeys;
};

void CollectNames(const Json& j, std::set<std::string>& names) {
  if (j.is_object()) {
    if (j.contains("name") && j["name"].is_string()) names.insert(j["name"].get<std::string>());
    for (const auto& [key, value] : j.items()) CollectNames(value, names);
  } else if (j.is_array()) {
    for (const Json& v : j) CollectNames(v, names);
  }
}

// An object of the same file (by the last part of its path; "." is a template's root),
// another asset or a colour.
bool NamesSomethingElse(const std::string& value, const std::set<std::string>& objectNames) {
  if (value.empty() || value == "." || value[0] == '#' || platform::Resources::Exists(value)) return true;
  const size_t slash = value.rfind('/');
  return objectNames.count(slash == std::string::npos ? value : value.substr(slash + 1)) > 0;
}

void Walk(const Json& j, const std::string& file, const std::set<std::string>& objectNames, Scan& scan) {
  if (j.is_array()) {
    for (const Json& v : j) Walk(v, file, objectNames, scan);
    return;
  }
  if (!j.is_object()) return;
  for (const auto& [key, value] : j.items()) {
    std::vector<std::string> texts;
    if (value.is_string()) texts.push_back(value.get<std::string>());
    if (value.is_array())
      for (const Json& v : value)
        if (v.is_string()) texts.push_back(v.get<std::string>());
    for (const std::string& text : texts) {
      if (text.empty()) continue;
      if (PICTURE_KEYS.count(key)) scan.pictures.push_back({file, key, text});
      else if (LooksLikeAPictureKey(key) && !NOT_PICTURE_KEYS.count(key) && !NamesSomethingElse(text, objectNames))
        scan.unknownKeys.push_back(file + ": \"" + key + "\": \"" + text + "\"");
    }
    Walk(value, file, objectNames, scan);
  }
}

Scan ScanContent(const fs::path& root) {
  Scan scan;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream stream(path);
    const Json j = Json::parse(stream, nullptr, false);
    const std::string file = fs::relative(path, root).string();
    if (j.is_discarded()) {
      ADD_FAILURE() << file << " is not JSON";
      continue;
    }
    std::set<std::string> objectNames;
    CollectNames(j, objectNames);
    Walk(j, file, objectNames, scan);
  }
  return scan;
}

// A line per picture without a readable file: where it is named and the file looked for.
std::string MissingArt(const Scan& scan) {
  std::string missing;
  for (const Reference& r : scan.pictures) {
    const auto file = platform::window::FindTextureFile(r.name);
    platform::window::Image8 image;
    std::string error;
    const std::string named = "\n  " + r.file + ": \"" + r.key + "\" names '" + r.name + "': ";
    if (!file)
      missing += named + "no file assets/" + (r.name.find('/') == std::string::npos ? "Sprites/" : "") + r.name + ".png";
    else if (!platform::window::ReadTextureFile(*file, image, error))
      missing += named + file->string() + " cannot be read: " + error;
  }
  return missing;
}

class ContentArtTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Resources::SetRoot(SNAKE_TEST_ASSETS); }
  void TearDown() override { platform::Resources::SetRoot(SNAKE_TEST_ASSETS); }
};

TEST_F(ContentArtTest, EverySpriteAndTextureTheContentNamesHasAFileTheWindowCanRead) {
  const Scan scan = ScanContent(SNAKE_TEST_ASSETS);
  const std::string missing = MissingArt(scan);
  EXPECT_TRUE(missing.empty()) << "pictures the content names without art (add them to scripts/art/recipes.py and "
                                  "run scripts/make_art.py):"
                               << missing;
  std::set<std::string> seen;
  for (const Reference& r : scan.pictures) seen.insert(r.name);
  // The scan reaches every kind of place a picture is named from.
  for (const char* name : {"objective_bg", "meadow_berry", "coin", "meadow_curtain_tile", "fruit_apple",
                           "Sprites/Boosters/Magnet", "fixture_lamp", "volcano_deco_ember", "snow_win", "meadow_ground",
                           "joystick_base", "ui_panel"})
    EXPECT_TRUE(seen.count(name)) << name << " was not found in the content";
}

TEST_F(ContentArtTest, NoKeyNamesAPictureThatTheListAboveDoesNotKnow) {
  const Scan scan = ScanContent(SNAKE_TEST_ASSETS);
  std::string found;
  for (const std::string& k : scan.unknownKeys) found += "\n  " + k;
  EXPECT_TRUE(scan.unknownKeys.empty())
      << "keys that look like they name pictures; add them to PICTURE_KEYS so their art is checked:" << found;
}

// A fixture of two files: one names art that exists and one art that does not; the check
// names the file, the key and the picture missing, and the key it does not know.
TEST_F(ContentArtTest, AMissingPictureIsReportedWithTheFileAndKeyThatNameIt) {
  const fs::path root = fs::temp_directory_path() / ("snake_art_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Sprites");
  fs::copy_file(fs::path(SNAKE_TEST_ASSETS) / "Sprites" / "coin.png", root / "Sprites" / "coin.png");
  std::ofstream(root / "Menu.json") << R"({ "object": { "name": "Menu", "children": [
      { "name": "Icon", "components": [ { "type": "Image", "settings": { "sprite": "coin" } } ] },
      { "name": "Badge", "components": [ { "type": "Image", "settings": { "sprite": "badge_new" } } ] } ],
    "components": [ { "type": "Shop", "settings": { "_target": "Icon", "_bannerIllustration": "shop_banner" } } ] } })";
  platform::Resources::SetRoot(root);
  const Scan scan = ScanContent(root);
  ASSERT_EQ(scan.pictures.size(), 2u);
  EXPECT_EQ(MissingArt(scan), "\n  Menu.json: \"sprite\" names 'badge_new': no file assets/Sprites/badge_new.png");
  ASSERT_EQ(scan.unknownKeys.size(), 1u) << "_target names an object of the file";
  EXPECT_NE(scan.unknownKeys[0].find("_bannerIllustration"), std::string::npos);
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
