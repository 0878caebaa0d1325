// Registering the names of enum values, both ways.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Errors.h"
#include "platform/serial/Serial.h"

namespace names_test {

// UP = 10 leaves a gap after RIGHT, so DOWN is 11 while its position in the name list is 3; the
// tests below rely on the two differing.
enum class eSide { LEFT, RIGHT, UP = 10, DOWN };
PLATFORM_SERIAL_ENUM_NAMES(eSide, LEFT,
                           RIGHT,   UP, DOWN)

enum Old { OLD_A, OLD_B };
PLATFORM_SERIAL_ENUM_NAMES(Old, OLD_A, OLD_B)

enum class eClash { A, B };
// Left without names, so NamedEnum is false for it and its values fall back to numbers.
enum class eNone { X };

}  // namespace names_test

// Names are given by hand here so that both enumerators can share one text, which the misuse test
// below needs.
template <>
struct platform::serial::EnumNames<names_test::eClash> {
  static constexpr EnumName<names_test::eClash> Names[] = {{names_test::eClash::A, "SAME"}, {names_test::eClash::B, "SAME"}};
};

namespace platform::serial {
namespace {

using names_test::eSide;

TEST(EnumNames, TheMacroNamesEachEnumeratorAsSpelled) {
  static_assert(NamedEnum<eSide>);
  static_assert(NamedEnum<names_test::Old>);
  static_assert(!NamedEnum<names_test::eNone>);
  EXPECT_EQ(*EnumToName(eSide::LEFT), "LEFT");
  EXPECT_EQ(*EnumToName(eSide::RIGHT), "RIGHT");
  EXPECT_EQ(*EnumToName(eSide::UP), "UP");
  EXPECT_EQ(*EnumToName(eSide::DOWN), "DOWN");
  EXPECT_EQ(EnumFromName<eSide>("DOWN"), eSide::DOWN);
  EXPECT_EQ(static_cast<int>(*EnumFromName<eSide>("DOWN")), 11);
  EXPECT_FALSE(EnumFromName<eSide>("down").has_value());
  EXPECT_EQ(*EnumToName(names_test::OLD_B), "OLD_B");
  // A missing name shows as a null pointer, so a caller must check before dereferencing.
  EXPECT_EQ(EnumToName(names_test::eNone::X), nullptr);
  EXPECT_EQ(detail::EnumTable<eSide>::Get().Entries().size(), 4u);
}

TEST(EnumNames, ANameRegisteredTwiceIsMisuse) {
  // The lookup goes from value to name, where A and B do not collide, yet the shared text is still
  // refused.
  EXPECT_THROW((void)EnumToName(names_test::eClash::A), MisuseError);
}

TEST(EnumNames, AnEnumWithoutNamesIsWrittenAsANumberEvenWhereNamesAreAsked) {
  // JSON object keys are strings, so X, whose value is 0, becomes the key "0".
  std::map<names_test::eNone, int> m{{names_test::eNone::X, 1}};
  EXPECT_EQ(WriteText(m), R"({"0":1})");
  ASSERT_TRUE(PopulateText(m, R"({"0":2})").ok());
  EXPECT_EQ(m.at(names_test::eNone::X), 2);
}

}  // namespace
}  // namespace platform::serial
