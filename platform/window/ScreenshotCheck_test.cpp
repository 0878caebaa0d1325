#include "platform/window/ScreenshotCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/serial/Serial.h"

namespace platform::window {
namespace {
namespace fs = std::filesystem;
using Json = serial::Json;

// A sprite whose left half is opaque red and right half clear, in a folder of its own,
// and a 64 x 64 screenshot of a blue screen with that sprite drawn over 16..48 on both
// axes (screen origin bottom-left).
class ScreenshotCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("snake_check_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sprites");
    Image8 sprite{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) {
        uint8_t* p = &sprite.rgba[(static_cast<size_t>(y) * 8 + x) * 4];
        p[0] = 255, p[3] = 255;
      }
    std::string error;
    ASSERT_TRUE(WritePng(root / "Sprites" / "half.png", sprite, error)) << error;
    Resources::SetRoot(root);

    shot = {64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
    Fill(0, 0, 64, 64, {0, 0, 255});
    Fill(16, 16, 32, 48, {255, 0, 0});
    regions = Json::parse(R"({"width": 64, "height": 64, "renderers": [], "graphics": []})");
    regions["graphics"].push_back(Textured("Icon", "half"));
  }
  void TearDown() override {
    Resources::SetRoot(SNAKE_TEST_ASSETS);
    fs::remove_all(root);
  }
  // Paints screen pixels x0..x1, y0..y1 (origin bottom-left) in a colour.
  void Fill(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &shot.rgba[(static_cast<size_t>(63 - y) * 64 + x) * 4];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
      }
  }
  static Json Textured(const std::string& path, const std::string& sprite) {
    Json g = {{"path", path}, {"kind", "textured"}, {"color", {1, 1, 1, 1}}, {"rect", {16, 16, 48, 48}}, {"sprite", sprite}};
    g["triangles"] = Json::parse("[[16,16,0,0],[48,16,1,0],[48,48,1,1],[16,16,0,0],[48,48,1,1],[16,48,0,1]]");
    return g;
  }

  fs::path root;
  Image8 shot;
  Json regions;
};

TEST_F(ScreenshotCheckTest, ATexturedGraphicShowsWhatItsFileHoldsThere) {
  ScreenshotCheck check(shot, regions);
  ASSERT_TRUE(check.Valid());
  EXPECT_TRUE(check.Graphics("Icon")) << check.Report();

  // Drawn flat white instead (its art missing when the run drew it): the opaque half differs.
  Fill(16, 16, 48, 48, {255, 255, 255});
  ScreenshotCheck flat(shot, regions);
  EXPECT_FALSE(flat.Graphics("Icon"));
  EXPECT_NE(flat.Report().find("'Icon' at"), std::string::npos) << flat.Report();
}

TEST_F(ScreenshotCheckTest, WhatNamesAPictureItDidNotDrawFails) {
  regions["graphics"][0]["kind"] = "solid";  // the run found no file for its sprite
  ScreenshotCheck check(shot, regions);
  EXPECT_FALSE(check.Graphics("Icon"));
  EXPECT_NE(check.Report().find("names sprite 'half' but was drawn without it"), std::string::npos) << check.Report();

  regions["graphics"][0] = Textured("Icon", "gone");  // drawn, but its file went since
  ScreenshotCheck gone(shot, regions);
  EXPECT_FALSE(gone.Graphics("Icon"));
  EXPECT_NE(gone.Report().find("'gone': no file"), std::string::npos) << gone.Report();
}

TEST_F(ScreenshotCheckTest, ATexturedGroundShowsALitShadeOfItsFileAtEachSample) {
  // A ground whose samples' uvs fall on the sprite's red half, seen in a darker red.
  Fill(0, 0, 64, 64, {200, 0, 0});
  Json ground = {{"path", "Level/Ground"}, {"color", {1, 1, 1, 1}}, {"textured", true}, {"texture", "half"},
                 {"rect", {0, 0, 64, 64}}, {"depth", 10}};
  ground["samples"] = Json::parse("[[10,10],[30,30],[50,50]]");
  ground["uvs"] = Json::parse("[[0.25,0.5,0.001,0,0,0.001],[1.2,0.5,0.001,0,0,0.001],[-0.8,0.3,0.001,0,0,0.001]]");
  regions["graphics"] = Json::array();
  regions["renderers"].push_back(ground);
  ScreenshotCheck check(shot, regions);
  EXPECT_TRUE(check.Renderers("Ground")) << check.Report();

  regions["renderers"][0]["uvs"][1][0] = 0.75f;  // a clear texel: the ground's colour is not red there
  regions["renderers"][0]["uvs"][2][0] = 0.7f;
  ScreenshotCheck wrong(shot, regions);
  EXPECT_FALSE(wrong.Renderers("Ground")) << wrong.Report();
}

TEST_F(ScreenshotCheckTest, RegionsOfAnotherPictureSizeAreRefused) {
  regions["width"] = 32;
  ScreenshotCheck check(shot, regions);
  EXPECT_FALSE(check.Valid());
  EXPECT_NE(check.Report().find("32x64"), std::string::npos) << check.Report();
}

}  // namespace
}  // namespace platform::window
