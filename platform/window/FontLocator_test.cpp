/*
 * Runs the search overload against a temporary folder of dummy files, so results don't depend on
 * the fonts installed or on the environment. The fixture writes the files before each test and
 * removes the folder afterwards. The cases cover list order with the bold lookup, the override,
 * and the error text.
 */
#include "platform/window/FontLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace platform::window {
namespace {
namespace fs = std::filesystem;

class FontLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs the cases side by side.
    dir = fs::temp_directory_path() / ("snake_font_locator_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // One byte is enough, since the locator checks that a file exists and never parses it.
    std::ofstream(dir / "Face.ttf") << "x";
    std::ofstream(dir / "Face-Bold.ttf") << "x";
    std::ofstream(dir / "Plain.ttf") << "x";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FontLocatorTest, TakesTheFirstKnownPathThatExistsWithItsBoldFace) {
  FontFiles found;
  std::string error;
  ASSERT_TRUE(FontLocator::Find(nullptr, {dir / "Missing.ttf", dir / "Face.ttf", dir / "Plain.ttf"}, false, found, error));
  EXPECT_EQ(found.regular, dir / "Face.ttf");
  EXPECT_EQ(found.bold, dir / "Face-Bold.ttf");
  // Reuses found, so this also shows that the earlier bold path is overwritten.
  ASSERT_TRUE(FontLocator::Find(nullptr, {dir / "Plain.ttf"}, false, found, error));
  EXPECT_EQ(found.bold, dir / "Plain.ttf") << "no bold face: the regular one serves";
}

TEST_F(FontLocatorTest, TheOverrideWinsAndIsCheckedItself) {
  FontFiles found;
  std::string error;
  const std::string plain = (dir / "Plain.ttf").string();
  ASSERT_TRUE(FontLocator::Find(plain.c_str(), {dir / "Face.ttf"}, false, found, error));
  EXPECT_EQ(found.regular, dir / "Plain.ttf");
  // Face.ttf exists, yet the bad override must still fail instead of falling back to it.
  EXPECT_FALSE(FontLocator::Find("/no/such/font.ttf", {dir / "Face.ttf"}, false, found, error));
  EXPECT_NE(error.find("SNAKE_FONT"), std::string::npos) << error;
}

TEST_F(FontLocatorTest, NothingFoundSaysWhatToInstall) {
  FontFiles found;
  std::string error;
  // With fontconfig off, one missing candidate exhausts the search.
  EXPECT_FALSE(FontLocator::Find(nullptr, {dir / "Missing.ttf"}, false, found, error));
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
  EXPECT_NE(error.find("Missing.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::window
