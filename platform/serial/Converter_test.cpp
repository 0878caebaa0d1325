// The converters of the standard and maths types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/Serial.h"

namespace conv_test {

// Checks the JSON converters from outside, by comparing written text character for character and
// by reading text into live values and comparing the result and the exact error message. The three
// enums cover the ways a value can relate to names: registered through a specialisation,
// registered through the macro, and not registered. Record types with a Describe function carry
// those enums, maps and optionals through the same path as real fields. Within a test, one
// variable often goes through several reads, so a later expectation may rest on what an earlier
// read stored or left alone; keep the statements in order.
enum class eKind { MAGNET = 0, COMPASS = 1, LEVEL_UP = 5 };
enum Plain { PLAIN_A = -1, PLAIN_B = 7 };
enum class eUnnamed : std::uint8_t { ONE = 1, TWO = 2 };

}  // namespace conv_test

// The specialisation form of registering names.
template <>
struct platform::serial::EnumNames<conv_test::eKind> {
  // Must be declared before anything looks up a name of eKind, since the lookup instantiates this
  // template. Value 3 has no entry, and later tests use it as the unnamed value.
  static constexpr EnumName<conv_test::eKind> Names[] = {
      {conv_test::eKind::MAGNET, "MAGNET"}, {conv_test::eKind::COMPASS, "COMPASS"}, {conv_test::eKind::LEVEL_UP, "LEVEL_UP"}};
};

namespace conv_test {
// Has to stand in conv_test, because the generated function is found by argument-dependent lookup
// on Plain. The list is stringified to "PLAIN_A, PLAIN_B", split at the comma and trimmed, so the
// second name carries no leading space.
PLATFORM_SERIAL_ENUM_NAMES(Plain, PLAIN_A, PLAIN_B)
}  // namespace conv_test

namespace platform::serial {
namespace {

using conv_test::eKind;
using conv_test::eUnnamed;
using conv_test::Plain;

template <class T>
Result ReadText(T& value, const std::string& text) {
  return PopulateText(value, text);
}

TEST(Converter, IntegersAreExactAndRangeChecked) {
  std::int64_t big = 0;
  ASSERT_TRUE(ReadText(big, "-9223372036854775808").ok());
  EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
  ASSERT_TRUE(ReadText(big, "9223372036854775807").ok());
  EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
  // One above the int64 maximum parses as an unsigned number, so it is the unsigned branch of
  // ReadInteger that refuses it instead of letting the cast wrap.
  EXPECT_EQ(ReadText(big, "9223372036854775808").error(), "number 9223372036854775808 out of range");

  std::uint64_t ubig = 0;
  ASSERT_TRUE(ReadText(ubig, "18446744073709551615").ok());
  EXPECT_EQ(ubig, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(WriteText(ubig), "18446744073709551615");
  // The sign is tested before the cast to uint64; cast first, -1 would become the maximum and
  // pass.
  EXPECT_EQ(ReadText(ubig, "-1").error(), "number -1 out of range");

  std::int8_t small = 5;
  EXPECT_EQ(ReadText(small, "128").error(), "number 128 out of range");
  EXPECT_EQ(ReadText(small, "-129").error(), "number -129 out of range");
  ASSERT_TRUE(ReadText(small, "-128").ok());
  EXPECT_EQ(small, -128);

  int i = 3;
  EXPECT_EQ(ReadText(i, "1.5").error(), "expected integer, got 1.5");
  // The kind of number in the text decides, not its value: 2.0 is stored as floating point and
  // refused although it is whole.
  EXPECT_EQ(ReadText(i, "2.0").error(), "expected integer, got 2.0");
  EXPECT_EQ(ReadText(i, "\"4\"").error(), "expected number");
  EXPECT_EQ(ReadText(i, "3000000000").error(), "number 3000000000 out of range");
  EXPECT_EQ(i, 3);
  // This is -(2^53 + 1), which a double cannot hold, so the text comes out right only if integers
  // never pass through a double.
  EXPECT_EQ(WriteText(std::int64_t{-9007199254740993LL}), "-9007199254740993");
}

TEST(Converter, FloatsAreWrittenShortAndReadBackExactly) {
  EXPECT_EQ(WriteText(0.1f), "0.1");
  EXPECT_EQ(WriteText(1.0f / 3.0f), "0.33333334");
  EXPECT_EQ(WriteText(100.0f), "100.0");
  EXPECT_EQ(WriteText(0.1), "0.1");
  EXPECT_EQ(WriteText(std::numeric_limits<float>::max()), "3.4028235e+38");

  std::mt19937 random(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int n = 0; n < 20000; ++n) {
    std::uint32_t b = bits(random);
    float f;
    // Copying random bits reaches subnormals, both zeros and extreme exponents, which a uniform
    // range of floats would hardly hit. Infinities and NaN also turn up and are skipped, as JSON
    // has no number for them.
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) continue;
    float back = -1;
    ASSERT_TRUE(ReadText(back, WriteText(f)).ok());
    // Bytes are compared so that the match is exact; the second condition lets a zero come back
    // with the other sign.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f) == 0 || (f == 0 && back == 0), true) << WriteText(f);
  }
  std::uniform_real_distribution<double> reals(-1e300, 1e300);
  for (int n = 0; n < 2000; ++n) {
    double d = reals(random);
    double back = 0;
    ASSERT_TRUE(ReadText(back, WriteText(d)).ok());
    ASSERT_EQ(back, d);
  }

  float f = 2;
  ASSERT_TRUE(ReadText(f, "3").ok());  // integers are numbers too
  EXPECT_EQ(f, 3.0f);
  // A double could hold 1e300, but it exceeds the float maximum of about 3.4e38, so the range
  // check stops it before the narrowing cast.
  EXPECT_EQ(ReadText(f, "1e300").error(), "number 1e+300 out of range");
  EXPECT_EQ(ReadText(f, "true").error(), "expected number");
  EXPECT_EQ(f, 3.0f);
}

TEST(Converter, BooleansAndStrings) {
  bool b = false;
  ASSERT_TRUE(ReadText(b, "true").ok());
  EXPECT_TRUE(b);
  EXPECT_EQ(ReadText(b, "0").error(), "expected boolean");
  std::string s = "x";
  ASSERT_TRUE(ReadText(s, R"("h\u00e9")").ok());
  EXPECT_EQ(s, "h\xC3\xA9");
  EXPECT_EQ(ReadText(s, "1").error(), "expected string");
  EXPECT_EQ(WriteText(std::string("a\"b")), R"("a\"b")");
}

struct WithEnums {
  eKind Kind = eKind::COMPASS;
  eKind KindByName = eKind::LEVEL_UP;
  Plain P = conv_test::PLAIN_A;
  std::vector<eKind> Names{eKind::MAGNET, eKind::LEVEL_UP};
  eUnnamed U = eUnnamed::TWO;
  static void Describe(Fields<WithEnums>& f) {
    f("kind", &WithEnums::Kind);
    f("kindByName", &WithEnums::KindByName, EnumAsName);
    f("p", &WithEnums::P, EnumAsName);
    // The option reaches the vector's elements because the enum converter asks the shared
    // WriteContext, not the field, whether to write names.
    f("names", &WithEnums::Names, EnumAsName);
    // Asking for names has no effect on an enum without any: EnumToName returns null and the
    // number 2 is written.
    f("u", &WithEnums::U, EnumAsName);
  }
};

TEST(Converter, EnumsAreNumbersOrNamesAndReadEitherWay) {
  WithEnums w;
  EXPECT_EQ(WriteText(w), R"({"kind":1,"kindByName":"LEVEL_UP","p":"PLAIN_A","names":["MAGNET","LEVEL_UP"],"u":2})");
  ASSERT_TRUE(PopulateText(w, R"({"kind":"LEVEL_UP","kindByName":0,"p":7,"names":["COMPASS",5],"u":1})").ok());
  EXPECT_EQ(w.Kind, eKind::LEVEL_UP);
  EXPECT_EQ(w.KindByName, eKind::MAGNET);
  EXPECT_EQ(w.P, conv_test::PLAIN_B);
  EXPECT_EQ(w.Names, (std::vector<eKind>{eKind::COMPASS, eKind::LEVEL_UP}));
  EXPECT_EQ(w.U, eUnnamed::ONE);

  Result r = PopulateText(w, R"({"kind":"compass","u":300,"p":[]})");
  // Errors follow the order of the text, where u comes before p, not the order in Describe. A bad
  // member does not stop the ones after it, and 300 fails against the uint8_t maximum of 255.
  EXPECT_EQ(r.error(), "kind: unknown name 'compass'; u: number 300 out of range; p: expected name or number");
  EXPECT_EQ(w.Kind, eKind::LEVEL_UP);

  EXPECT_EQ(*EnumToName(eKind::LEVEL_UP), "LEVEL_UP");
  EXPECT_EQ(EnumToName(static_cast<eKind>(3)), nullptr);
  EXPECT_EQ(EnumFromName<Plain>("PLAIN_B"), conv_test::PLAIN_B);
  EXPECT_FALSE(EnumFromName<eUnnamed>("ONE").has_value());
}

struct Maps {
  std::map<eKind, int> ByKind;
  std::map<int, std::string> ByNumber;
  std::unordered_map<std::string, double> ByName;
  std::map<std::string, std::vector<int>> Lists;
  std::map<std::uint16_t, bool> Small;
  static void Describe(Fields<Maps>& f) {
    f("byKind", &Maps::ByKind);
    f("byNumber", &Maps::ByNumber);
    f("byName", &Maps::ByName);
    f("lists", &Maps::Lists);
    f("small", &Maps::Small);
  }
};

TEST(Converter, MapsWithEnumIntegerAndStringKeys) {
  Maps m;
  // Key 3 has no name, so it is written in decimal as "3".
  m.ByKind = {{eKind::MAGNET, 1}, {static_cast<eKind>(3), 2}};
  m.ByNumber = {{-5, "minus"}, {10, "ten"}};
  m.ByName = {{"only", 0.5}};
  m.Lists = {{"a", {1}}};
  EXPECT_EQ(WriteText(m),
            R"({"byKind":{"MAGNET":1,"3":2},"byNumber":{"-5":"minus","10":"ten"},"byName":{"only":0.5},"lists":{"a":[1]},"small":{}})");

  // Mixes good and bad entries to show that they are judged one by one. "x" and 99999999999 fail
  // as keys, 7 is a valid key whose value is not a string, and 70000 exceeds the uint16_t maximum
  // of 65535.
  Result r = PopulateText(m, R"({
    "byKind": {"COMPASS": 4, "MAGNET": 6},
    "byNumber": {"10": "TEN", "x": "bad", "99999999999": "big", "7": 7},
    "lists": {"a": [2, 3], "b": ["no"]},
    "small": {"70000": true, "1": true}
  })");
  EXPECT_EQ(r.error(),
            "byNumber.x: expected integer key; byNumber.99999999999: key out of range; byNumber.7: expected string; "
            "lists.b[0]: expected number; small.70000: key out of range");
  EXPECT_EQ(m.ByKind.at(eKind::COMPASS), 4);
  EXPECT_EQ(m.ByKind.at(eKind::MAGNET), 6);
  // MAGNET was updated in place, COMPASS was added, and the unnamed key 3 stayed although the text
  // does not mention it.
  EXPECT_EQ(m.ByKind.size(), 3u);
  EXPECT_EQ(m.ByNumber.at(10), "TEN");
  EXPECT_EQ(m.ByNumber.count(7), 0u);  // a new entry is added only when it reads
  EXPECT_EQ(m.Lists.at("a"), (std::vector<int>{2, 3}));
  EXPECT_EQ(m.Lists.count("b"), 0u);
  EXPECT_EQ(m.Small.size(), 1u);
}

// A peer's writer that cannot tell an empty map from an empty list sends "[]" for both.
TEST(Converter, AnEmptyListReadsAsAnEmptyMapAndNoOtherListDoes) {
  struct Case {
    const char* lists;
    const char* error;
  };
  // Just the empty array is let through; [[1]] and [{}] guard against accepting a list because of
  // what it contains.
  const Case cases[] = {
      {"[]", ""},
      {"{}", ""},
      {"[[1]]", "lists: expected object"},
      {"[{}]", "lists: expected object"},
      {"7", "lists: expected object"},
  };
  for (const Case& c : cases) {
    Maps m;
    m.Lists = {{"kept", {1}}};
    Result r = PopulateText(m, std::string(R"({"byName": [], "lists": )") + c.lists + "}");
    EXPECT_EQ(r.error(), c.error) << c.lists;
    // The entry survives all five inputs: "[]" and "{}" add nothing and do not clear the map, and
    // the others fail before touching it.
    EXPECT_EQ(m.Lists.size(), 1u) << c.lists;
    EXPECT_TRUE(m.ByName.empty());
  }
}

TEST(Converter, LargeMapsAreWrittenAndPopulatedInOrder) {
  std::map<std::string, int> big;
  // Large enough that a duplicate scan on each append would cost over a billion key comparisons.
  // Keys sort as text, k0, k1, k10, so the loop below walks the map's iterator instead of
  // counting.
  for (int i = 0; i < 50000; ++i) big["k" + std::to_string(i)] = i;
  Json j = Write(big);
  ASSERT_EQ(j.size(), big.size());
  auto it = big.begin();
  for (const auto& [key, value] : Members(j)) {
    ASSERT_EQ(key, it->first);
    ASSERT_EQ(value, it->second);
    ++it;
  }
  std::map<std::string, int> back;
  ASSERT_TRUE(PopulateText(back, ToText(j)).ok());
  EXPECT_EQ(back, big);
}

TEST(Converter, OrderedMapsKeepTheTextsOrderAndFillEntriesInPlace) {
  platform::OrderedMap<std::vector<int>> m;
  m["z"] = {1};
  ASSERT_TRUE(PopulateText(m, R"({"b": [2], "z": [3], "a": []})").ok());
  // z was there before the read, so it keeps its first place while its list is replaced; b and a
  // follow in text order, not sorted.
  EXPECT_EQ(WriteText(m), R"({"z":[3],"b":[2],"a":[]})");
  EXPECT_FALSE(PopulateText(m, R"({"c": "x"})").ok());
  EXPECT_FALSE(m.contains("c"));
}

struct Optionals {
  std::optional<int> Count;
  std::optional<std::string> Tag = "t";
  Json Raw;
  static void Describe(Fields<Optionals>& f) {
    f("count", &Optionals::Count);
    f("tag", &Optionals::Tag);
    f("raw", &Optionals::Raw);
  }
};

TEST(Converter, OptionalsAndRawJson) {
  Optionals o;
  EXPECT_EQ(WriteText(o), R"({"count":null,"tag":"t","raw":null})");
  // Count is empty, so 3 is read into a fresh int and then moved in. The null for tag leaves the
  // optional empty, not holding an empty string.
  ASSERT_TRUE(PopulateText(o, R"({"count":3,"tag":null,"raw":{"any":[1,{"b":2}],"a":true}})").ok());
  EXPECT_EQ(o.Count, 3);
  EXPECT_FALSE(o.Tag.has_value());
  EXPECT_EQ(o.Raw.dump(), R"({"any":[1,{"b":2}],"a":true})");
  EXPECT_EQ(PopulateText(o, R"({"count":"x"})").error(), "count: expected number");
  // Count already holds a value, so the read goes straight into that int, and ReadInteger assigns
  // nothing when it fails.
  EXPECT_EQ(o.Count, 3);
}

}  // namespace
}  // namespace platform::serial
