// The linear-time parser and the member helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/core/Errors.h"
#include "platform/serial/Serial.h"

namespace platform::serial {
namespace {

// Keys are distinct and numbered in order, so 2 gives {"key0":0,"key1":1}.
std::string LargeObjectText(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ',';
    text += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

TEST(Json, ParseTextMatchesTheStockParser) {
  // The two long integers are the largest unsigned and the smallest signed 64-bit values, so a
  // detour through double would show.
  const std::string text = R"({
    "b": 1, "a": [1, -2, 3.5, 1e300, 18446744073709551615, -9223372036854775808],
    "nested": {"z": {"y": {"x": [[], {}, [{}]]}}, "s": "t\u00e9xt \"quoted\" \n"},
    "flags": [true, false, null], "empty": "", "num": 0.1
  })";
  Json ours;
  ASSERT_TRUE(ParseText(text, ours).ok());
  EXPECT_EQ(ours, Json::parse(text));
  // Equality treats 1 and 1.0 as the same, so the texts are compared too.
  EXPECT_EQ(ours.dump(), Json::parse(text).dump());
  EXPECT_TRUE(ours["a"][4].is_number_unsigned());
  EXPECT_TRUE(ours["a"][5].is_number_integer());

  Json scalar;
  ASSERT_TRUE(ParseText("  42 ", scalar).ok());
  EXPECT_EQ(scalar, 42);
}

TEST(Json, LargeObjectsParseInOrderAndMatchTheStockParser) {
  // Far above LINEAR_KEYS, so duplicates are looked up through the hash index.
  const std::string text = LargeObjectText(4000);
  Json ours;
  ASSERT_TRUE(ParseText(text, ours).ok());
  EXPECT_EQ(ours, Json::parse(text));  // same members in the same order
}

TEST(Json, VeryLargeObjectParsesInLinearTime) {
  // 200,000 keys: a quadratic build (the stock ordered_json parser) would take minutes
  // and hit the test's timeout; the expected value is built by direct appends.
  const int n = 200000;
  Json ours;
  ASSERT_TRUE(ParseText("{\"outer\":" + LargeObjectText(n) + "}", ours).ok());
  Json expected = Json::object();
  // The reference stays valid because later appends go to inner and not to expected.
  Json& inner = AppendMember(expected, "outer", Json::object());
  for (int i = 0; i < n; ++i) AppendMember(inner, "key" + std::to_string(i), i);
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(Members(ours["outer"]).back().first, "key199999");
}

TEST(Json, DuplicateKeysKeepTheirFirstPlaceAndTakeTheLastValue) {
  // Sizes on both sides of LINEAR_KEYS: at 16 the repeated keys are still found by the scan, at 17
  // the index exists and finds them.
  for (int size : {3, 15, 16, 17, 100}) {
    std::string text = "{";
    for (int i = 0; i < size; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The first repeat replaces a number by an object, so a container must also open properly in
    // an existing place. Size 3 ends as k0: 0, k1: the object, k2: "last".
    text += "\"k1\":{\"again\":true},\"k" + std::to_string(size - 1) + "\":\"last\"}";
    Json ours;
    ASSERT_TRUE(ParseText(text, ours).ok());
    EXPECT_EQ(ours, Json::parse(text)) << size;
    EXPECT_EQ(ours.size(), static_cast<std::size_t>(size));
  }
}

TEST(Json, MalformedTextReportsLineAndColumnAndLeavesTheOutputAlone) {
  Json out = {{"kept", true}};
  // On the third line two spaces, the quoted key, the colon and a space fill columns 1 to 7, which
  // puts the bracket at 8.
  Result r = ParseText("{\n  \"a\": 1,\n  \"b\": ]\n}", out);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().rfind("parse error at line 3, column 8", 0), 0u) << r.error();
  EXPECT_EQ(out, (Json{{"kept", true}}));

  EXPECT_FALSE(ParseText("", out).ok());
  // The first value is complete here; it is the text after it that must fail.
  EXPECT_FALSE(ParseText("{} {}", out).ok());
  EXPECT_FALSE(ParseText("{\"a\":1,}", out).ok());
  EXPECT_FALSE(ParseText("[1,2", out).ok());
  EXPECT_FALSE(ParseText("{\"a\":01}", out).ok());
  EXPECT_EQ(out, (Json{{"kept", true}}));
}

TEST(Json, DeepNestingIsRefused) {
  // One level too many: the last opening bracket meets 1000 open containers. Exactly 1000 must
  // still pass below.
  std::string deep(MAX_PARSE_DEPTH + 1, '[');
  deep += std::string(MAX_PARSE_DEPTH + 1, ']');
  Json out;
  Result r = ParseText(deep, out);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("nesting"), std::string::npos);

  std::string fine(MAX_PARSE_DEPTH, '[');
  fine += std::string(MAX_PARSE_DEPTH, ']');
  EXPECT_TRUE(ParseText(fine, out).ok());
}

TEST(Json, MemberHelpers) {
  // Starts as null; the first append turns it into an object.
  Json object;
  AppendMember(object, "b", 1);
  AppendMember(object, "a", 2);
  EXPECT_EQ(object.dump(), R"({"b":1,"a":2})");
  ASSERT_NE(FindMember(object, "a"), nullptr);
  EXPECT_EQ(*FindMember(object, "a"), 2);
  EXPECT_EQ(FindMember(object, "c"), nullptr);
  EXPECT_EQ(FindMember(Json::array(), "a"), nullptr);
  Json array = Json::array();
  EXPECT_THROW(Members(array), MisuseError);
}

TEST(Json, TextIsInvariantUnderALocaleWithACommaDecimalPoint) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because later setlocale calls may overwrite the returned string.
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a comma decimal point installed";
  Json out;
  Result r = ParseText(R"({"v":1.5})", out);
  const std::string text = ToText(Json{{"v", 0.25}});
  // Restored before the assertions, since a failing ASSERT leaves the test at once and would pass
  // the changed locale on to later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(out["v"].get<double>(), 1.5);
  EXPECT_EQ(text, R"({"v":0.25})");
}

TEST(Json, ToTextReplacesInvalidUtf8InsteadOfThrowing) {
  // The byte 0xFF cannot occur in UTF-8; it comes out as EF BF BD, the encoding of U+FFFD.
  Json j = std::string("a\xff");
  EXPECT_EQ(ToText(j), "\"a\xEF\xBF\xBD\"");
  EXPECT_EQ(ToText(Json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
}

}  // namespace
}  // namespace platform::serial
