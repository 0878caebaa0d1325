/*
 * Checks the small helpers for dates, text, enums, lists, ids, languages, colours, alerts and
 * touch rotation through their public calls. Most cases feed literal input and compare exact
 * output, so the expected values also record the rules at the edges. Some helpers read state
 * outside their arguments, namely the engine's wall clock, the random seed and the system
 * language; those tests set that state first and, for the language, put it back. Helpers whose
 * effect is a log line are watched through a LogCapture that must exist before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "framework/kernel/util/DateTimeExtensions.h"
#include "framework/kernel/util/EnumerableExtensions.h"
#include "framework/kernel/util/LanguageUtil.h"
#include "framework/kernel/util/NativeAlert.h"
#include "framework/kernel/util/ObjectExtensions.h"
#include "framework/kernel/util/RandomIdGenerator.h"
#include "framework/kernel/util/RotateTargetByTouch.h"
#include "framework/kernel/util/StringExtensions.h"
#include "framework/kernel/util/Tools.h"
#include "platform/core/Random.h"
#include "platform/serial/EnumNames.h"
#include "platform/system/Application.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/PointerEventData.h"

namespace util_test {
// MAGE and Mage differ in case alone, which lets the ToEnum test tell an exact match from a match
// on the capitals.
enum class eHero { MAGE, Mage, warrior };
PLATFORM_SERIAL_ENUM_NAMES(eHero, MAGE, Mage, warrior)
enum class eClass { Mage, Rogue };
// Holds neither an all-capitals nor an all-lower-case name, so text in mixed case can fail all
// three of ToEnum's attempts.
PLATFORM_SERIAL_ENUM_NAMES(eClass, Mage, Rogue)
}  // namespace util_test

namespace framework {
namespace {

using util_test::eClass;
using util_test::eHero;

TEST(DateTimeExtensions, UnixSecondsCutTowardZeroIgnoreTheKindAndPass2038) {
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(DateTime::Make(1970, 1, 1)), 0);
  // 1.999 seconds gives 1: the milliseconds are cut, not rounded.
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(DateTime::Make(1970, 1, 1, 0, 0, 1, 999)), 1);
  // Half a second before the epoch is -0.5, which cuts to 0; rounding down would give -1.
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(DateTime::Make(1969, 12, 31, 23, 59, 59, 500)), 0);
  // The same calendar fields give the same number for Local and Utc, so no time zone offset is
  // applied.
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(DateTime::Make(2020, 2, 29, 12, 0, 0, 0, DateTimeKind::Local)),
            DateTimeExtensions::ToTimestamp(DateTime::Make(2020, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc)));
  const DateTime after2038 = DateTime::Make(2038, 1, 19, 3, 14, 8);
  // One more than the largest 32-bit signed value, which shows that the result is 64 bits wide;
  // the next check does the same one below the smallest.
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(after2038), 2147483648LL);
  EXPECT_EQ(DateTimeExtensions::ToTimestamp(DateTime::Make(1901, 12, 13, 20, 45, 51)), -2147483649LL);
  // Going to a date and back must return the same number, for both signs, at the 32-bit limits and
  // up to the last second of the year 9999.
  for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{std::numeric_limits<int32_t>::max()},
                    int64_t{std::numeric_limits<int32_t>::min()}, int64_t{4102444800}, int64_t{253402300799}})
    EXPECT_EQ(DateTimeExtensions::ToTimestamp(IntExtensions::ToDate(n)), n) << n;
  const DateTime epoch = DateTimeExtensions::ToDateTime(0);
  EXPECT_EQ(epoch, DateTime::Make(1970, 1, 1));
  EXPECT_EQ(epoch.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(after2038.Year(), 2038);
  EXPECT_EQ(after2038.Second(), 8);
  // Past the calendar's ends the date stops there instead of wrapping.
  EXPECT_EQ(DateTimeExtensions::ToDateTime(std::numeric_limits<int64_t>::max()).Year(), 9999);
  EXPECT_EQ(DateTimeExtensions::ToDateTime(std::numeric_limits<int64_t>::min()).Year(), 1);
}

TEST(DateTimeExtensions, StartOfWeekGoesBackToMidnightOfTheWeeksFirstDay) {
  // A Monday afternoon asked for a week starting on Monday goes back zero days, and just the time
  // of day is removed.
  const DateTime monday = DateTime::Make(2024, 3, 4, 15, 30, 0, 0, DateTimeKind::Utc);
  ASSERT_EQ(monday.GetDayOfWeek(), DayOfWeek::Monday);
  const DateTime start = DateTimeExtensions::StartOfWeek(monday, DayOfWeek::Monday);
  EXPECT_EQ(start, DateTime::Make(2024, 3, 4));
  // The kind of the input is carried over to the result.
  EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
  // 10 March 2024 is a Sunday, the last day of a Monday week, so the step back is six days, to the
  // 4th.
  EXPECT_EQ(DateTimeExtensions::StartOfWeek(DateTime::Make(2024, 3, 10, 9), DayOfWeek::Monday), DateTime::Make(2024, 3, 4));
  // A Friday in a Sunday week goes back five days, across the end of a leap-year February.
  EXPECT_EQ(DateTimeExtensions::StartOfWeek(DateTime::Make(2024, 3, 1), DayOfWeek::Sunday), DateTime::Make(2024, 2, 25));
  DateTime unused;
  // TryMake refuses fields that form no date: 29 February outside a leap year, and hour 24.
  EXPECT_FALSE(DateTime::TryMake(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Unspecified, unused));
  EXPECT_FALSE(DateTime::TryMake(2024, 1, 1, 24, 0, 0, 0, DateTimeKind::Unspecified, unused));
}

// A break is a space between words or a capital after a small letter. The first and last
// characters are copied as they are, so "aB" gains no underscore and " xY " keeps its outer
// spaces. A run of capitals, as in "ABTest", holds no break.
TEST(StringExtensions, DashSeparatedPutsUnderscoresAtWordBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"LevelComplete", "Level_Complete"}, {"level start", "level_start"}, {"ABTest", "ABTest"},
      {"a", "a"},                          {"", ""},                       {"aB", "aB"},  // the last one is copied
      {" xY ", " x_Y "},                   {"oneTwoThree", "one_Two_Three"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(StringExtensions::ToDashSeparated(text), expected) << text;
}

TEST(StringExtensions, ToEnumTriesTheTextItsCapitalsThenItsLowerCase) {
  // "mage" is no name of eHero, but its capitals "MAGE" are, and they are tried before the lower
  // case.
  EXPECT_EQ(StringExtensions::ToEnum("mage", eHero::warrior), eHero::MAGE);
  // The exact text wins; trying the capitals first would have returned MAGE.
  EXPECT_EQ(StringExtensions::ToEnum("Mage", eHero::warrior), eHero::Mage);
  EXPECT_EQ(StringExtensions::ToEnum("WARRIOR", eHero::MAGE), eHero::warrior);
  // "MaGe", "MAGE" and "mage" all miss the name Mage, so the fallback is returned.
  EXPECT_EQ(StringExtensions::ToEnum("MaGe", eClass::Rogue), eClass::Rogue);
  // Text made of digits is not read as a value, or "0" would have given Mage.
  EXPECT_EQ(StringExtensions::ToEnum("0", eClass::Rogue), eClass::Rogue);
}

TEST(EnumerableExtensions, ReadableStringJoinsWithoutATrailingSeparator) {
  EXPECT_EQ(EnumerableExtensions::ToReadableString(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
  EXPECT_EQ(EnumerableExtensions::ToReadableString(std::vector<std::string>{"only"}, ", "), "only");
  EXPECT_EQ(EnumerableExtensions::ToReadableString(std::vector<std::string>{}, ", "), "");
  // An absent element adds no text but keeps its place between the separators, hence the two bars
  // in a row.
  const std::vector<std::optional<std::string>> withAbsent{"a", std::nullopt, "c"};
  EXPECT_EQ(EnumerableExtensions::ToReadableString(withAbsent, "|"), "a||c");
}

TEST(ObjectExtensions, IsNullIsAPlainReferenceTest) {
  platform::Engine engine;
  platform::SceneObject& object = engine.CreateObject("o");
  platform::Ref<platform::SceneObject> held(&object);
  // Destroying the object makes the reference test false, yet IsNull still answers false, because
  // the reference was once set. Only a reference that never had an object, or a plain null
  // pointer, counts as null here.
  engine.DestroyNow(object);
  EXPECT_FALSE(held);
  EXPECT_FALSE(ObjectExtensions::IsNull(held));
  EXPECT_TRUE(ObjectExtensions::IsNull(platform::Ref<platform::SceneObject>()));
  EXPECT_TRUE(ObjectExtensions::IsNull(static_cast<const int*>(nullptr)));
}

TEST(RandomIdGenerator, IdsCarryTheClockAndADrawnNumber) {
  platform::Engine engine;
  // The clock and the seed are the two inputs of an id, so both are fixed before the first draw.
  engine.SetWallClockTicks(DateTime::Make(2030, 1, 1).Ticks());
  platform::Random::Seed(3);
  const std::string id = RandomIdGenerator::GenerateNewId();
  std::smatch match;
  ASSERT_TRUE(std::regex_match(id, match, std::regex(R"(ID(\d+)-(\d+))"))) << id;
  EXPECT_EQ(match[1].str(), "1893456000");
  const long long drawn = std::stoll(match[2].str());
  // The drawn number is at least 100000 and below the largest 32-bit signed value.
  EXPECT_GE(drawn, 100000);
  EXPECT_LT(drawn, 2147483647);
  // With the same seed and an unchanged clock the same id comes out again.
  platform::Random::Seed(3);
  EXPECT_EQ(RandomIdGenerator::GenerateNewId(), id);
}

TEST(LanguageUtil, DeviceLanguageAndItsCode) {
  platform::testing::LogCapture log;
  // The system language is shared by the whole process, so it is kept here and restored before the
  // code checks, which don't depend on it.
  const std::string before = platform::Application::SystemLanguage();
  platform::Application::SetSystemLanguage("Catalan");
  EXPECT_EQ(LanguageUtil::GetDeviceLanguage(), "Catalan");
  EXPECT_TRUE(log.Contains("Android locale detected: Catalan"));
  // A language the helper doesn't support falls back to English.
  platform::Application::SetSystemLanguage("Klingon");
  EXPECT_EQ(LanguageUtil::GetDeviceLanguage(), "English");
  platform::Application::SetSystemLanguage(before);
  // Catalan and Basque share the code of Spanish, while Portuguese gets the English code.
  EXPECT_EQ(LanguageUtil::GetLanguageCode("Catalan"), "ES");
  EXPECT_EQ(LanguageUtil::GetLanguageCode("Basque"), "ES");
  EXPECT_EQ(LanguageUtil::GetLanguageCode("Spanish"), "ES");
  EXPECT_EQ(LanguageUtil::GetLanguageCode("Portuguese"), "EN");
}

TEST(Tools, HexColoursBothWays) {
  EXPECT_EQ(Tools::ColorToHex({255, 0, 16, 128}), "FF0010");
  const auto red = Tools::HexToRGB("FF0010");
  ASSERT_TRUE(red);
  EXPECT_FLOAT_EQ(red->r, 1.0f);
  EXPECT_FLOAT_EQ(red->g, 0.0f);
  // The pair "10" is 16, and 16 / 255 is about 0.0627451.
  EXPECT_NEAR(red->b, 0.0627451f, 1e-6f);
  EXPECT_FLOAT_EQ(red->a, 1.0f);
  EXPECT_TRUE(Tools::HexToRGB("ff0010zz"));  // past the sixth character nothing is read
  EXPECT_TRUE(Tools::HexToRGB(" f0010"));    // white space around a pair
  // The three cases are too short, not hexadecimal, and six characters long with "#" spoiling the
  // first pair.
  for (const char* bad : {"FF00", "GG0010", "#FF001"}) EXPECT_FALSE(Tools::HexToRGB(bad)) << bad;
}

TEST(Tools, ColourDistances) {
  // Three channels differ by 255 each: 3 * 255 = 765.
  EXPECT_EQ(Tools::Distance(platform::Color::Black(), platform::Color::White()), 765);
  // 0.5 * 255 = 127.5 is cut to 127, and the alphas, 0 against 1, add nothing.
  EXPECT_EQ(Tools::Distance(platform::Color(0.5f, 0, 0, 0), platform::Color(0, 0, 0, 1)), 127);
  const platform::Vec3 white = Tools::RGBToXYZ(platform::Color::White());
  EXPECT_NEAR(white.y, 100.0f, 0.01f);
  EXPECT_NEAR(white.x, 95.05f, 0.01f);
  const Tools::CIE_LAB lab = Tools::XYZToCIE_LAB(white);
  EXPECT_GT(lab.L, 100.0f);  // no reference white: the scale is the formula's own
  EXPECT_FLOAT_EQ(Tools::ColorDistance(platform::Color(0.2f, 0.4f, 0.6f), platform::Color(0.2f, 0.4f, 0.6f)), 0.0f);
  const float near = Tools::ColorDistance(platform::Color(0.2f, 0.4f, 0.6f), platform::Color(0.21f, 0.4f, 0.6f));
  const float far = Tools::ColorDistance(platform::Color(0.2f, 0.4f, 0.6f), platform::Color(0.9f, 0.1f, 0.1f));
  EXPECT_GT(near, 0.0f);
  // Compares sizes instead of exact values: a clearly different colour must lie more than ten
  // times as far away as a slight change of red.
  EXPECT_GT(far, near * 10);
  EXPECT_FALSE(Tools::IsEditorInputPrefixPressed());
}

TEST(NativeAlert, WarnsAndNeverCallsBack) {
  platform::testing::LogCapture log;
  bool called = false;
  NativeAlert::ShowDisconnectionAlert([&](const std::string&) { called = true; });
  NativeAlert::ShowQuitAlert([&](const std::string&) { called = true; });
  EXPECT_FALSE(called);
  size_t alerts = 0;
  // Counts warnings with exactly this text, one for each of the two alerts, so other log lines
  // don't disturb the result.
  for (const auto& line : log.Lines()) alerts += line.level == platform::LogLevel::Warning && line.text == "ShowAlert";
  EXPECT_EQ(alerts, 2u);
}

// Takes its engine and the Make helper, which creates scene objects, from the shared fixture.
class RotateTargetByTouchTest : public platform::testing::EngineTest {};

TEST_F(RotateTargetByTouchTest, APixelRightTurnsTheTargetOneDegreeTheNegativeWay) {
  platform::SceneObject& target = Make("Target");
  target.GetTransform().SetLocalEulerAngles({0, 10, 0});
  auto& rotator = Make("Area").AddComponent<RotateTargetByTouch>();
  rotator.target.Reset(&target);
  platform::ui::PointerEventData drag;
  // Thirty pixels right turn the target from 10 to 10 - 30 = -20 degrees about y; the 5 pixels of
  // vertical movement must have no effect.
  drag.delta = {30, 5};
  rotator.OnDrag(drag);
  // Compares the directions the rotations give instead of the angles, since -20 and 340 degrees
  // name the same turn.
  const platform::Vec3 forward = target.GetTransform().Rotation() * platform::math::FORWARD;
  const platform::Vec3 expected = platform::math::Euler(0, -20, 0) * platform::math::FORWARD;
  EXPECT_TRUE(platform::math::Approximately(forward, expected)) << forward.x << " " << forward.z;
}

}  // namespace
}  // namespace framework
