/*
 * Exercises server variables from reading to picture handling, with no network. One group of tests
 * builds variables by hand and checks both the value a typed getter returns and the error line it
 * logs. Another checks how a picture's value becomes a local file name and a web address, then
 * runs real downloads against a file placed on disk. The last merges two replies into a model and
 * checks which fetched pictures survive. Log checks search the text gathered so far, so the log
 * has to be cleared wherever an earlier line could satisfy a later check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "framework/kernel/data/DataTestSupport.h"
#include "framework/kernel/data/GameDynamicModel.h"
#include "framework/kernel/data/GameVariableImageHelper.h"
#include "framework/kernel/data/GameVariableModel.h"
#include "platform/engine/Engine.h"
#include "platform/serial/Serial.h"
#include "platform/system/PersistentFiles.h"

namespace framework {
namespace {

namespace serial = platform::serial;

class GameVariablesTest : public testing::DataTest {};

TEST_F(GameVariablesTest, TypedGettersAnswerTheDefaultForAnotherTypeOrAnUnparsableValue) {
  struct Case {
    const char* type;
    const char* value;
    std::optional<int64_t> asLong;    // none: the default, 7
    std::optional<double> asDouble;   // none: the default, -1
    const char* logged;               // the error line, or null
  };
  // Both getters run on every row, so a valid "long" row also draws a wrong-type line from
  // GetAsDouble, as the first row expects. 9223372036854775808 is one above INT64_MAX and gives
  // the default instead of being clamped. "1.5,0" fails because a separator follows the decimal
  // point, and "Long" fails in both getters because type names are matched by case.
  const Case cases[] = {
      {"long", "42", 42, std::nullopt, " as an double variable, it's of type long"},
      {"long", "  -42 ", -42, std::nullopt, nullptr},
      {"long", "+9223372036854775807", INT64_MAX, std::nullopt, nullptr},
      {"long", "12abc", std::nullopt, std::nullopt, "Unable to parse server value for v, returning provided default value."},
      {"long", "9223372036854775808", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"long", "+-5", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"long", "++5", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"float", "+-2.5", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"float", "+2.5", std::nullopt, 2.5, nullptr},
      {"float", "1,234.5", std::nullopt, 1234.5, " as an int variable, it's of type float"},
      {"float", " -2.5e3 ", std::nullopt, -2500.0, nullptr},
      {"float", "1.5,0", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"float", "abc", std::nullopt, std::nullopt, "Unable to parse server value for v"},
      {"Long", "42", std::nullopt, std::nullopt, "Trying to read v as an int variable, it's of type Long. Returning default value"},
  };
  for (const Case& c : cases) {
    // Every row names its variable v, so without clearing, a parse error from an earlier row would
    // satisfy the check of a later one.
    log.Clear();
    const GameVariableModel v{"v", c.type, c.value};
    EXPECT_EQ(v.GetAsLong(7), c.asLong.value_or(7)) << c.type << " " << c.value;
    EXPECT_DOUBLE_EQ(v.GetAsDouble(-1), c.asDouble.value_or(-1)) << c.type << " " << c.value;
    // Null means the log is not checked, not that it stays empty: the "  -42 " row still gets a
    // wrong-type line from GetAsDouble.
    if (c.logged) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.logged)) << c.value << "\n" << log.Dump();
    }
  }
  const GameVariableModel text{"greeting", "string", "Hi"};
  EXPECT_EQ(text.GetAsString("x"), "Hi");
  log.Clear();
  EXPECT_EQ(GameVariableModel({"n", "long", "42"}).GetAsString("x"), "x");
  EXPECT_TRUE(log.Contains("Trying to read n as an string variable, it's of type long. Returning default value"));
}

TEST_F(GameVariablesTest, DatesReadWithATwentyFourHourClock) {
  const DateTime fallback = DateTime::Make(2000, 1, 1);
  // Hour 24 and 30 February are refused, not rolled over to the next day or month, and trailing
  // seconds make the whole value unparsable.
  const std::pair<const char*, std::optional<DateTime>> cases[] = {
      {"2030-06-30 18:45", DateTime::Make(2030, 6, 30, 18, 45)},
      {"2030-06-30 00:05", DateTime::Make(2030, 6, 30, 0, 5)},
      {"2030-06-30 12:00", DateTime::Make(2030, 6, 30, 12, 0)},
      {"2030-06-30 24:00", std::nullopt},
      {"2030-02-30 10:00", std::nullopt},
      {"2030-06-30 18:45:00", std::nullopt},
      {"30/06/2030 18:45", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const GameVariableModel v{"season_end", "datetime", text};
    const DateTime read = v.GetAsDateTime(fallback);
    EXPECT_EQ(read, expected.value_or(fallback)) << text;
    // This also runs on refused rows, where the value read is the fallback, so DateTime::Make has
    // to give an unspecified kind too.
    EXPECT_EQ(read.Kind(), DateTimeKind::Unspecified);
  }
  log.Clear();
  EXPECT_EQ(GameVariableModel({"d", "string", "2030-06-30 18:45"}).GetAsDateTime(fallback), fallback);
  EXPECT_TRUE(log.Contains(" as an DateTime variable, it's of type string"));
}

TEST_F(GameVariablesTest, PictureFileNamesArePlainNamesAndAddressesStayOnTheContentServer) {
  // The name is what follows the last slash or backslash, so "a\b\c-1.png" gives "c-1.png". An
  // empty remainder, a dot name, a space, a colon or a non-ASCII byte gives no name.
  const std::pair<const char*, const char*> names[] = {
      {"images/menu/banner_v2.png", "banner_v2.png"},
      {"banner.png", "banner.png"},
      {"a\\b\\c-1.png", "c-1.png"},
      {"images/", nullptr},
      {"images/..", nullptr},
      {".", nullptr},
      {"", nullptr},
      {"images/ban ner.png", nullptr},
      {"images/b\xC3\xA9.png", nullptr},
      {"x:y.png", nullptr},
  };
  for (const auto& [value, expected] : names) {
    const auto name = GameVariableImageHelper::PictureFileName(value);
    if (expected) {
      EXPECT_EQ(name, expected) << value;
    } else {
      EXPECT_FALSE(name) << value;
    }
  }
  // A name of 100 characters is the longest accepted.
  EXPECT_TRUE(GameVariableImageHelper::PictureFileName(std::string(100, 'a')));
  EXPECT_FALSE(GameVariableImageHelper::PictureFileName(std::string(101, 'a')));

  const std::string base = "https://cdn.example.invalid/game/";
  EXPECT_EQ(GameVariableImageHelper::PictureAddress(base, "images/banner.png"),
            "https://cdn.example.invalid/game/images/banner.png");
  EXPECT_TRUE(GameVariableImageHelper::PictureAddress(base, "@other.invalid/x.png"));  // a path on the same host
  // A backslash is refused here although PictureFileName takes it as a folder separator, so a
  // value can have a file name and still no address.
  for (const char* value : {"images/a b.png", "images\\a.png", "x\n.png"})
    EXPECT_FALSE(GameVariableImageHelper::PictureAddress(base, value)) << value;
  // With no slash at its end, the base leaves the host name open to whatever is appended.
  // ".evil.invalid/x.png" would give the host cdn.example.invalid.evil.invalid, "@evil.invalid"
  // would turn the content server into user information, and ":8080" would change the port. Only a
  // value that starts the path itself, such as "/x.png", is accepted.
  const std::string bare = "https://cdn.example.invalid";
  EXPECT_FALSE(GameVariableImageHelper::PictureAddress(bare, ".evil.invalid/x.png"));
  EXPECT_FALSE(GameVariableImageHelper::PictureAddress(bare, "@evil.invalid/x.png"));
  EXPECT_FALSE(GameVariableImageHelper::PictureAddress(bare, ":8080/x.png"));
  EXPECT_TRUE(GameVariableImageHelper::PictureAddress(bare, "/x.png"));
  // With an empty base the value alone would be the complete address, so there is nothing to hold
  // it to and none is given.
  EXPECT_FALSE(GameVariableImageHelper::PictureAddress("", "https://evil.invalid/x.png"));
}

// A 3 x 2 PNG's first bytes: the signature and the IHDR chunk.
std::vector<uint8_t> TinyPng() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0};
}

TEST_F(GameVariablesTest, APictureOnDiskIsUsedByFileNameAndSharedByVariables) {
  platform::Engine engine;
  platform::SceneObject& object = engine.CreateObject("Login");
  auto& helper = object.AddComponent<GameVariableImageHelper>();
  auto settings = std::make_shared<CoreServerSettings>();
  settings->_S3BucketURL = "https://cdn.example.invalid/";
  helper.SetServerSettings(settings);
  const platform::PersistentFiles files;
  const std::vector<uint8_t> png = TinyPng();
  // The file must exist before the downloads start. It is stored without folders, which is why
  // "images/menu/banner.png" and "other/banner.png" both resolve to it.
  ASSERT_TRUE(files.WriteAllBytes("banner.png", png));

  GameVariableModel first{"menu_banner", "image", "images/menu/banner.png"};
  GameVariableModel second{"shop_banner", "image", "other/banner.png"};
  // The pictures are read right after these calls with no engine step between, so a picture on
  // disk has to be ready by the time StartRoutine returns.
  helper.StartRoutine(helper.Download(first));
  helper.StartRoutine(helper.Download(second));
  EXPECT_EQ(first.GetAsSprite("none"), (dataFolder / "banner.png").string());
  EXPECT_EQ(second.GetAsSprite("none"), first._finalImage);
  EXPECT_FALSE(log.Contains("Unable to download image"));

  // Not on disk and no web requests in this build: no picture, the getter's default.
  GameVariableModel missing{"ad_banner", "image", "images/ad.png"};
  helper.StartRoutine(helper.Download(missing));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Unable to download image ad_banner"));
  // This call also logs the line checked next, whose wording "for ad_banner" tells it apart from
  // the download's own error.
  EXPECT_EQ(missing.GetAsSprite("fallback"), "fallback");
  EXPECT_TRUE(log.Contains("Unable to download image for ad_banner, returning provided default value."));
  // A value that leaves the content server is never requested.
  GameVariableModel away{"away", "image", "@evil.invalid/x.png"};
  // Dropping the final slash is what makes the value leave the host; after a slash,
  // "@evil.invalid/x.png" would be a plain path. The helper is not given the settings again, so it
  // has to see the change through the shared object.
  settings->_S3BucketURL = "https://cdn.example.invalid";
  helper.StartRoutine(helper.Download(away));
  EXPECT_TRUE(log.Contains("Unable to download image away: its address is not on the content server"));
}

TEST_F(GameVariablesTest, AMergeKeepsAPictureUnlessTheVariablesValueChanges) {
  GameDynamicModel model;
  ASSERT_TRUE(serial::PopulateText(model, R"({"gameVariables": {
      "a": {"name": "a", "type": "image", "value": "a.png"}, "b": {"name": "b", "type": "image", "value": "b.png"}}})")
                  .ok());
  const std::string picture = "a-picture";
  // This reference is held across the second merge, which must therefore update the entry in
  // place; the address check below proves it.
  GameVariableModel& a = model.gameVariables.at("a");
  a.SetFinalImage(picture);
  model.gameVariables.at("b").SetFinalImage(picture);
  // For "a" the type is repeated and the value is null, which leaves "a.png" and its picture
  // alone. For "b" the new value clears the picture, which belonged to "b.png", while the name the
  // reply omits is kept.
  ASSERT_TRUE(serial::PopulateText(model, R"({"gameVariables": {"a": {"type": "image", "value": null},
                                                                "b": {"value": "b2.png"}}})")
                  .ok());
  EXPECT_EQ(&model.gameVariables.at("a"), &a);
  EXPECT_EQ(a.Value, "a.png");
  EXPECT_EQ(a._finalImage, picture);
  EXPECT_EQ(model.gameVariables.at("b").Value, "b2.png");
  EXPECT_EQ(model.gameVariables.at("b")._finalImage, "");
  EXPECT_EQ(model.gameVariables.at("b").Name, "b");
}

}  // namespace
}  // namespace framework
