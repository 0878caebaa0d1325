/*
 * These tests drive Localization through its public calls, with small JSON sheets held in the
 * source or written to a temporary folder. The fixture loads two sheets whose languages only
 * partly overlap, so one set of data covers direct hits, fallback and misses. Log output is
 * captured where a warning or error is part of the behaviour. The listener tests record what each
 * callback heard in one vector, so they check order as well as content.
 */
#include "platform/text/Localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/testing/LogCapture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// The gaps matter: ES lacks UI_ONLY_EN altogether and has UI_BLANK_ES as an empty text, two
// different ways to reach the fallback.
constexpr const char* UI = R"({
  "EN": { "UI_PLAY": "Play", "UI_LEVEL": "Level {0}", "UI_ONLY_EN": "English only", "UI_BLANK_ES": "Filled" },
  "ES": { "UI_PLAY": "Jugar", "UI_LEVEL": "Nivel {0}", "UI_BLANK_ES": "" }
})";
// There is no ES here and no FR in the other sheet, so a language can be known overall yet absent
// from the sheet being asked.
constexpr const char* TUTO = R"({
  "EN": { "TUTO_SPEED": "Speed" },
  "FR": { "TUTO_SPEED": "Vitesse" }
})";

class LocalizationTest : public ::testing::Test {
 protected:
  // The load order is part of the data: UI before TUTO is what makes the language list EN, ES, FR.
  LocalizationTest() {
    EXPECT_TRUE(texts.LoadSheet("UI", UI));
    EXPECT_TRUE(texts.LoadSheet("TUTO", TUTO));
  }
  Localization texts;
};

TEST_F(LocalizationTest, TextsFallBackToEnglishThenToTheKey) {
  struct Case {
    const char* language;
    const char* key;
    const char* sheet;
    const char* text;
  };
  const Case cases[] = {
      {"EN", "UI_PLAY", "", "Play"},
      {"ES", "UI_PLAY", "", "Jugar"},
      {"ES", "UI_PLAY", "UI", "Jugar"},
      {"ES", "UI_ONLY_EN", "", "English only"},
      {"ES", "UI_BLANK_ES", "", "Filled"},  // an empty text counts as untranslated
      {"ES", "TUTO_SPEED", "TUTO", "Speed"},
      {"FR", "TUTO_SPEED", "TUTO", "Vitesse"},
      {"FR", "UI_PLAY", "", "Play"},  // no French in this sheet at all
      {"ES", "UI_MISSING", "", "UI_MISSING"},
      {"ES", "UI_PLAY", "NOSHEET", "UI_PLAY"},
      {"ES", "", "", ""},
  };
  // Capture starts before the loop, so the count of warnings below covers all the cases.
  testing::LogCapture log;
  for (const Case& c : cases) {
    ASSERT_TRUE(texts.SetLanguage(c.language));
    EXPECT_EQ(texts.GetText(c.key, c.sheet), c.text) << c.language << " " << c.key;
    EXPECT_EQ(texts.TextView(c.key, c.sheet), c.text) << c.language << " " << c.key;
  }
  // This is a third request for the key, after GetText and TextView in the loop, and must add no
  // warning.
  EXPECT_EQ(texts.GetText("UI_MISSING"), "UI_MISSING");
  // The two are "UI/UI_MISSING" and "NOSHEET/UI_PLAY". The empty key returns before anything is
  // logged.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "once per missing key: " << log.Dump();
  EXPECT_TRUE(log.Contains("no text for 'UI_MISSING' in sheet 'UI'"));
  EXPECT_TRUE(log.Contains("no sheet 'NOSHEET'"));
  // The last case left ES current, so this text is found through the fallback.
  EXPECT_TRUE(texts.HasText("UI_ONLY_EN"));
  EXPECT_FALSE(texts.HasText("UI_MISSING"));
}

TEST_F(LocalizationTest, LanguagesComeFromTheSheetsAndAnUnknownOneIsRefused) {
  EXPECT_THAT(texts.Languages(), ElementsAre("EN", "ES", "FR"));
  EXPECT_EQ(texts.CurrentLanguage(), "EN");
  EXPECT_TRUE(texts.SetLanguage("ES"));
  EXPECT_FALSE(texts.SetLanguage("DE"));
  EXPECT_FALSE(texts.SetLanguage("es")) << "codes compare exactly";
  EXPECT_EQ(texts.CurrentLanguage(), "ES");
  EXPECT_EQ(texts.GetText("UI_PLAY"), "Jugar");
}

TEST_F(LocalizationTest, DefaultSheetAndFallbackLanguageAreSettable) {
  texts.SetDefaultSheet("TUTO");
  EXPECT_EQ(texts.GetText("TUTO_SPEED"), "Speed");
  // TUTO has no ES table, so with FR as the fallback the lookup passes over the English text that
  // is there.
  texts.SetFallbackLanguage("FR");
  ASSERT_TRUE(texts.SetLanguage("ES"));
  EXPECT_EQ(texts.GetText("TUTO_SPEED"), "Vitesse");
}

TEST_F(LocalizationTest, BadSheetsAreLoggedAndTheGoodPartsKept) {
  testing::LogCapture log;
  // The two refusals differ: the first text does not parse, the second parses but is an array.
  EXPECT_FALSE(texts.LoadSheet("UI", "not json"));
  EXPECT_FALSE(texts.LoadSheet("UI", "[1, 2]"));
  EXPECT_EQ(texts.GetText("UI_PLAY"), "Play") << "a refused sheet keeps the old one";
  // One bad language and one bad entry are dropped, yet the load succeeds with what remains, DE
  // and its UI_PLAY.
  EXPECT_TRUE(texts.LoadSheet("UI", R"({"EN": 5, "DE": {"UI_PLAY": "Spielen", "UI_NUMBER": 3}})"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "language 'EN' is not an object"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the text of 'UI_NUMBER' is not a string"));
  ASSERT_TRUE(texts.SetLanguage("DE"));
  EXPECT_EQ(texts.GetText("UI_PLAY"), "Spielen");
  // EN was rejected in the reload, so the fallback has no table in this sheet either and the key
  // comes back.
  EXPECT_EQ(texts.GetText("UI_LEVEL"), "UI_LEVEL") << "the reload replaced the whole sheet";
  // DE leads because the reloaded UI kept its first slot; EN and FR now come from TUTO alone.
  EXPECT_THAT(texts.Languages(), ElementsAre("DE", "EN", "FR"));
}

TEST(Localization, LoadsEveryJsonFileOfAFolderAsASheet) {
  // The clock reading goes into the folder name to keep separate runs from sharing files.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto folder = std::filesystem::temp_directory_path() / ("snake-localization-" + std::to_string(stamp));
  std::filesystem::create_directories(folder);
  // The stream is a temporary, closed at the end of the statement, so each file is complete before
  // the folder is read.
  auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
  write("UI.json", UI);
  write("TUTO.json", TUTO);
  // This file is readable but does not parse, so it is logged and left out of the count of 2.
  write("Broken.json", "{");
  write("notes.txt", "not a sheet");

  Localization texts;
  testing::LogCapture log;
  EXPECT_EQ(texts.LoadFromDirectory(folder), 2u);
  EXPECT_TRUE(texts.HasSheet("UI"));
  EXPECT_TRUE(texts.HasSheet("TUTO"));
  EXPECT_FALSE(texts.HasSheet("Broken"));
  EXPECT_FALSE(texts.HasSheet("notes"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken'"));
  EXPECT_EQ(texts.GetText("TUTO_SPEED", "TUTO"), "Speed");
  std::filesystem::remove_all(folder);

  // With the folder gone the walk fails at once and the answer is 0.
  EXPECT_EQ(texts.LoadFromDirectory(folder), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot read the folder"));
}

TEST(Localization, FormatFillsNumberedParameters) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"Lv.{0}", "Lv.12"},     {"{1} of {0}", "two of 12"}, {"{0}{0}", "1212"}, {"{{0}} {0}", "{0} 12"},
      {"{x} {}", "{x} {}"},    {"{0", "{0"},                {"}", "}"},         {"no parameters", "no parameters"},
  };
  // Every pattern gets the same two arguments, so those that use one or neither also show that
  // spare arguments are ignored.
  for (const Case& c : cases) EXPECT_EQ(Localization::Format(c.pattern, 12, "two"), c.text) << c.pattern;
  // A braced list cannot be deduced by the template, so this call takes the initializer_list
  // overload.
  EXPECT_EQ(Localization::Format("{0} / {1}", {"a", "b"}), "a / b");
  EXPECT_EQ(Localization::Format("{0} {1} {2}", 0.2, 0.5f, std::string("s")), "0.2 0.5 s");

  testing::LogCapture log;
  // The index is checked against the number of arguments: 3 is not below 1, so the placeholder
  // stays.
  EXPECT_EQ(Localization::Format("{0} and {3}", "a"), "a and {3}");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no argument for {3}"));
}

TEST_F(LocalizationTest, ListenersHearEachChangeUntilTheirSubscriptionEnds) {
  std::vector<std::string> heard;
  Connection a = texts.AddLanguageChangedListener([&](const std::string& l) { heard.push_back("a " + l); });
  Connection b = texts.AddLanguageChangedListener([&](const std::string& l) { heard.push_back("b " + l); });
  EXPECT_TRUE(texts.SetLanguage("ES"));
  EXPECT_TRUE(texts.SetLanguage("ES"));  // no change, no news
  EXPECT_FALSE(texts.SetLanguage("DE"));
  EXPECT_THAT(heard, ElementsAre("a ES", "b ES"));

  a.Dispose();
  EXPECT_FALSE(a.Active());
  b.Dispose();
  EXPECT_FALSE(b.Active());
  {
    // This connection is never disposed by hand; leaving the block ends it, so the change to EN
    // below goes unheard.
    Connection scoped = texts.AddLanguageChangedListener([&](const std::string& l) { heard.push_back("c " + l); });
    texts.SetLanguage("FR");
  }
  texts.SetLanguage("EN");
  EXPECT_THAT(heard, ElementsAre("a ES", "b ES", "c FR"));
}

TEST_F(LocalizationTest, ListenersMayUnsubscribeOrChangeTheLanguageWhileTold) {
  std::vector<std::string> heard;
  // Declared before it is assigned, so that the callback can capture it by reference and end its
  // own subscription.
  Connection first;
  first = texts.AddLanguageChangedListener([&](const std::string& l) {
    heard.push_back("first " + l);
    // Ending the subscription before changing the language keeps this callback out of the nested
    // round for FR.
    first.Dispose();
    if (l == "ES") texts.SetLanguage("FR");
  });
  Connection second = texts.AddLanguageChangedListener([&](const std::string& l) { heard.push_back("second " + l); });
  // The ES round reaches first, which switches to FR; the nested round tells second, and the ES
  // round then stops without telling second again.
  texts.SetLanguage("ES");
  // The change to FR inside the first walk tells everyone still subscribed; the stale
  // "ES" is not delivered after it.
  EXPECT_THAT(heard, ElementsAre("first ES", "second FR"));
  EXPECT_EQ(texts.CurrentLanguage(), "FR");
}

TEST(Localization, ASubscriptionMayOutliveItsLocalization) {
  Connection kept;
  {
    Localization texts;
    // The connection is moved out to the longer-lived variable, while the object that issued it
    // dies at the end of the block.
    kept = texts.AddLanguageChangedListener([](const std::string&) {});
    EXPECT_TRUE(kept.Active());
  }
  EXPECT_FALSE(kept.Active());
  // Disposing after the owner has gone must be harmless.
  kept.Dispose();
}

}  // namespace
}  // namespace platform
