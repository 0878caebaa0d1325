/*
 * Checks timed input scripts from text to gameplay: parsing and its error messages, loading from a
 * file, and playback into an action. The playback tests step the engine in fixed ticks of 0.1 s,
 * and a component records what "Move" reads in each update, so the expected lists have one value
 * per frame.
 */
#include "platform/input/InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/input/InputSystem.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(InputScriptParse, ReadsEntriesSkippingCommentsAndBlankLines) {
  // Starts non-empty to show that a successful parse clears it.
  std::string error = "stale";
  // Mixes a CRLF ending, a tab, indented lines, a plus sign and a last line without a newline; -0
  // compares equal to 0.
  auto script = InputScript::Parse("# warm-up\n0 0 1\r\n\n  0.5\t1 -0\n   # turn\n+2.25 -0.5 0.5", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_THAT(script->Entries(),
              ElementsAre(InputScriptEntry{0, {0, 1}}, InputScriptEntry{0.5, {1, 0}}, InputScriptEntry{2.25, {-0.5f, 0.5f}}));
  EXPECT_DOUBLE_EQ(script->Duration(), 2.25);

  // Empty text is a valid script without entries, not an error.
  auto empty = InputScript::Parse("", error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Entries().empty());
}

TEST(InputScriptParse, MalformedLinesAreNamedByNumber) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"0 0 1\n1 0", "line 2:"},
      {"# c\n0 0 1 7", "line 2:"},
      {"\n\n0 up 1", "line 3:"},
      {"0 0 1x", "line 1:"},
      {"0,0,1", "line 1:"},
      {"nan 0 0", "line 1:"},
      {"-1 0 0", "line 1: negative time"},
      {"0 0 0\n2 0 0\n# ok\n1 0 0", "line 4: time goes back"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
  }
}

TEST(InputScriptParse, ErrorsQuoteTheLineShortAndPrintable) {
  std::string error;
  // A million digits overflow a double, so the line is refused; the message quotes just its
  // beginning.
  EXPECT_FALSE(InputScript::Parse(std::string(1'000'000, '7'), error));
  EXPECT_LT(error.size(), 200u) << error.size();
  EXPECT_THAT(error, HasSubstr("7..."));
  // The explicit length 7 is needed because the text contains a zero byte, which would otherwise
  // end it after two characters.
  EXPECT_FALSE(InputScript::Parse(std::string("0 \0\x01\x7f 1", 7), error));
  EXPECT_THAT(error, HasSubstr("\"0 ??? 1\""));
}

TEST(InputScriptLoad, ReadsAFileAndNamesItInErrors) {
  const auto dir = std::filesystem::temp_directory_path() / ("input_script_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto good = dir / "good.txt";
  const auto bad = dir / "bad.txt";
  std::ofstream(good) << "0 1 0\n1 0 1\n";
  std::ofstream(bad) << "0 1\n";

  std::string error;
  auto script = InputScript::Load(good, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Entries().size(), 2u);
  EXPECT_FALSE(InputScript::Load(bad, error));
  EXPECT_THAT(error, HasSubstr("bad.txt: line 1"));
  EXPECT_FALSE(InputScript::Load(dir / "missing.txt", error));
  EXPECT_THAT(error, HasSubstr("missing.txt"));
  std::filesystem::remove_all(dir);
}

// Records the value of "Move" as gameplay sees it in each frame's update.
class MoveReader : public Component {
 public:
  std::vector<Vec2> values;

 protected:
  // The update comes after the input phase, so this sees what the player wrote in the same frame.
  // Action creates "Move" on first use, reading zero.
  void OnFrame() override { values.push_back(InputSystem::Of(Owner().GetEngine()).Action("Move").ReadValue()); }
};

class InputScriptReplayTest : public testing::EngineTest {
 protected:
  static constexpr float TICK = 0.1f;
  MoveReader& reader = Make("reader").AddComponent<MoveReader>();
};

TEST_F(InputScriptReplayTest, WritesTheReachedValueEachFrameAndHoldsTheLast) {
  std::string error;
  // At 0.1 s nothing is reached and "Move" stays zero; 0.2 s gives (0, 1); 0.3 s reaches two
  // entries and keeps (-1, 0), held at 0.4 s; from 0.5 s on it is zero.
  auto script = InputScript::Parse("0.2 0 1\n0.3 1 0\n0.3 -1 0\n0.5 0 0", error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer& player = InputScriptPlayer::Of(engine);
  player.Play(*script);
  Step(7, TICK);
  // Frames at 0.1 .. 0.7 s; of two entries at one time the later wins.
  EXPECT_THAT(reader.values, ElementsAre(Vec2(0), Vec2(0, 1), Vec2(-1, 0), Vec2(-1, 0), Vec2(0), Vec2(0), Vec2(0)));
  EXPECT_TRUE(player.Finished());

  // Held: the script keeps writing its last value over other writers until stopped.
  InputSystem::Of(engine).Action("Move").WriteValue({0.5f, 0.5f});
  // The value written by hand lasts until this frame's input phase, where the script writes its
  // last entry again.
  Step(1, TICK);
  EXPECT_EQ(reader.values.back(), Vec2(0));
  player.Stop();
  InputSystem::Of(engine).Action("Move").WriteValue({0.5f, 0.5f});
  Step(1, TICK);
  EXPECT_EQ(reader.values.back(), Vec2(0.5f, 0.5f));
}

TEST_F(InputScriptReplayTest, TimesCountFromTheStartOfPlayback) {
  // Moves game time to about 1 s first; were entry times absolute, both entries would be reached
  // in the first frame of playback.
  Step(10, TICK);
  std::string error;
  InputScriptPlayer::Of(engine).Play(*InputScript::Parse("0 1 1\n0.3 0 -1", error), "Steer");
  const InputAction& steer = InputSystem::Of(engine).Action("Steer");
  Step(2, TICK);
  EXPECT_EQ(steer.ReadValue(), Vec2(1, 1));
  // The third frame brings the elapsed time to 0.3 s and so reaches the second entry.
  Step(1, TICK);
  EXPECT_EQ(steer.ReadValue(), Vec2(0, -1));
  EXPECT_EQ(InputSystem::Of(engine).Action("Move").ReadValue(), Vec2(0));
}

}  // namespace
}  // namespace platform
