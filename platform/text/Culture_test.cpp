/*
 * Checks culture formatting, culture selection and invariant formatting and parsing, mostly
 * through tables of inputs and expected texts. The current culture is shared by the whole process,
 * so the tests that may change it use the fixture, which restores it. The parsing tests never
 * touch it and are plain tests. Failed parses are also checked for leaving their output alone.
 */
#include "platform/text/Culture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"

namespace platform {
namespace {

// Puts the current culture back after each test.
class CultureTest : public ::testing::Test {
 protected:
  ~CultureTest() override { Culture::SetCurrent(_previous); }

 private:
  // Filled when the fixture is built, which happens anew for each test before its body runs, so it
  // holds the culture from before any change.
  std::string _previous{Culture::Current().Name()};
};

TEST_F(CultureTest, DigitGroupingFollowsTheCulture) {
  struct Case {
    const char* culture;
    int64_t value;
    const char* text;
  };
  // Besides the separators, the rows cover the step from 999 to 1,000, a digit count divisible by
  // three (no leading separator) and the lowest int64_t, whose magnitude does not fit a signed
  // value.
  const Case cases[] = {
      {"en-US", 1234567, "1,234,567"},
      {"de-DE", 1234567, "1.234.567"},
      {"fr-FR", 1234567, "1\u202F234\u202F567"},
      {"es-ES", 1234567, "1.234.567"},
      {"pt-BR", 1234567, "1.234.567"},
      {"ru-RU", 1234567, "1\u00A0234\u00A0567"},
      {"", 1234567, "1,234,567"},
      {"en-US", 0, "0"},
      {"en-US", 999, "999"},
      {"en-US", 1000, "1,000"},
      {"en-US", 100000, "100,000"},
      {"de-DE", -1234, "-1.234"},
      {"en-US", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    // Asserted rather than expected: after a refused name the old culture would stay current, and
    // the next check would test the wrong one.
    ASSERT_TRUE(Culture::SetCurrent(c.culture)) << c.culture;
    EXPECT_EQ(Culture::Current().FormatInteger(c.value), c.text) << c.culture << " " << c.value;
  }
  EXPECT_EQ(Culture::Find("de-DE")->FormatInteger(1234567, false), "1234567");
}

TEST_F(CultureTest, NumbersUseTheCulturesDecimalSeparator) {
  struct Case {
    const char* culture;
    double value;
    int decimals;
    const char* text;
  };
  // 1234.5678 with 0 decimals shows that rounding comes before grouping, and -0.001 that a value
  // rounded to zero loses its sign.
  const Case cases[] = {
      {"en-US", 1234.5, 2, "1,234.50"},
      {"de-DE", 1234.5, 2, "1.234,50"},
      {"fr-FR", 1234.5, 1, "1\u202F234,5"},
      {"de-DE", 0.2, 1, "0,2"},
      {"en-US", 1234.5678, 0, "1,235"},
      {"en-US", -0.001, 2, "0.00"},
      {"en-US", -1234.5, 1, "-1,234.5"},
      {"en-US", std::nan(""), 2, "NaN"},
  };
  // Find gives the culture directly, so the current one is not changed. Its result is dereferenced
  // unchecked, so each name in the table must be a known one.
  for (const Case& c : cases)
    EXPECT_EQ(Culture::Find(c.culture)->FormatNumber(c.value, c.decimals), c.text) << c.culture << " " << c.value;
  EXPECT_EQ(Culture::Find("de-DE")->FormatNumber(1234.5, 1, false), "1234,5");
  EXPECT_THROW(Culture::Current().FormatNumber(1, -1), MisuseError);
}

TEST_F(CultureTest, CurrentCultureIsSetByNameAndAnUnknownOneIsRefused) {
  // Starting from a culture other than the initial one makes the refusal visible: the name must
  // still be "de-DE" afterwards.
  ASSERT_TRUE(Culture::SetCurrent("de-DE"));
  EXPECT_FALSE(Culture::SetCurrent("xx-XX"));
  EXPECT_EQ(Culture::Current().Name(), "de-DE");
  EXPECT_TRUE(Culture::SetCurrent("EN-us"));
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  EXPECT_TRUE(Culture::SetCurrent("invariant"));
  // Compares addresses, so the alias has to lead to the very same table entry and not just to
  // equal separators.
  EXPECT_EQ(&Culture::Current(), &Culture::InvariantCulture());
  EXPECT_NE(Culture::Find("tr-TR"), nullptr);
}

TEST_F(CultureTest, InvariantFormattingIgnoresTheCultureAndTheCLocale) {
  ASSERT_TRUE(Culture::SetCurrent("de-DE"));
  // A process locale with a decimal comma must not leak in either.
  const bool germanLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 needs 17 digits to read back exactly. 1e21 uses an exponent because that is shorter
  // than 22 digits, while 123456789 is shorter written out.
  const Case cases[] = {
      {0.2, "0.2"},   {3.0, "3"}, {-1.5, "-1.5"}, {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1e+21"},
      {123456789.0, "123456789"}, {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(Invariant::Format(c.value), c.text);
  EXPECT_EQ(Invariant::Format(0.2f), "0.2") << "a float is written as a float";
  EXPECT_EQ(Invariant::Format(std::nan("")), "NaN");
  EXPECT_EQ(Invariant::FormatFixed(0.2, 2), "0.20");
  EXPECT_EQ(Invariant::FormatFixed(1234.5678, 1), "1234.6");
  EXPECT_EQ(Invariant::FormatFixed(-0.0001, 2), "0.00");
  EXPECT_EQ(Invariant::FormatInteger(-1234567), "-1234567");
  EXPECT_THROW(Invariant::FormatFixed(1, 101), MisuseError);
  // The C locale belongs to the whole process and the fixture does not restore it. Where the
  // German locale is not installed, setlocale returned null and changed nothing, so there is
  // nothing to undo.
  if (germanLocale) std::setlocale(LC_ALL, "C");
}

TEST(Invariant, ParsingAcceptsOnlyInvariantNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Several refused rows begin with a valid number, such as "0,2", "1 ", "0x10" and "1e", so
  // accepting a mere prefix would fail here. "1e999" is well formed but too large for a double.
  const Case cases[] = {
      {"0.2", true, 0.2},   {"-1.5", true, -1.5}, {"+3", true, 3},      {"1e3", true, 1000},  {"2.5E-1", true, 0.25},
      {".5", true, 0.5},    {"7.", true, 7},      {"0,2", false, 0},    {"1,000", false, 0},  {" 1", false, 0},
      {"1 ", false, 0},     {"", false, 0},       {"-", false, 0},      {"+-1", false, 0},    {"1.2.3", false, 0},
      {"0x10", false, 0},   {"1e", false, 0},     {"1e999", false, 0},  {"inf", false, 0},    {"nan", false, 0},
      {"1\u00A0000", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -99, so finding it after a refused text shows that the output was not
    // written.
    double out = -99;
    EXPECT_EQ(Invariant::ParseDouble(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(out, c.ok ? c.value : -99) << '"' << c.text << '"';
  }
  double out = 0;
  EXPECT_TRUE(Invariant::ParseDouble("NaN", out));
  EXPECT_TRUE(std::isnan(out));
  EXPECT_TRUE(Invariant::ParseDouble("-Infinity", out));
  EXPECT_EQ(out, -std::numeric_limits<double>::infinity());
  float f = 0;
  EXPECT_TRUE(Invariant::ParseFloat("0.2", f));
  EXPECT_EQ(f, 0.2f);
  // What Format writes reads back to the same value.
  for (double v : {0.1 + 0.2, 1e-300, -123.456, 5e-324}) {
    // 5e-324 is the smallest positive double. The comparison is exact, since EXPECT_DOUBLE_EQ
    // would let a value a few steps away pass.
    ASSERT_TRUE(Invariant::ParseDouble(Invariant::Format(v), out));
    EXPECT_EQ(out, v);
  }
}

TEST(Invariant, IntegerParsingRejectsAnythingButDigits) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  };
  // The two long numbers sit on either side of the int64_t limit: the largest value is accepted
  // and one more is refused.
  const Case cases[] = {
      {"42", true, 42},  {"-7", true, -7}, {"+7", true, 7}, {"9223372036854775807", true, INT64_MAX},
      {"9223372036854775808", false, 0}, {"1.0", false, 0}, {" 1", false, 0}, {"1,000", false, 0},
      {"", false, 0},    {"-", false, 0},  {"+-3", false, 0}, {"1e3", false, 0},
  };
  for (const Case& c : cases) {
    int64_t out = -99;
    EXPECT_EQ(Invariant::ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : -99) << '"' << c.text << '"';
  }
  int small = 0;
  // One above the largest 32-bit int, though it would fit int64_t, so this overload must apply its
  // own range. The lowest value, next, has to pass.
  EXPECT_FALSE(Invariant::ParseInt("2147483648", small));
  EXPECT_TRUE(Invariant::ParseInt("-2147483648", small));
  EXPECT_EQ(small, INT32_MIN);
}

}  // namespace
}  // namespace platform
