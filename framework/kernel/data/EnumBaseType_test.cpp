/*
 * Checks how enum-like classes built on EnumBaseType are named, numbered, compared and parsed from
 * text. The sample types list their constants through DeclaredFields, and the constants are static
 * objects constructed from top to bottom of this file. The parse tests compare addresses, because
 * Parse is expected to answer with the declared constant itself and not with an equal copy.
 */
#include "framework/kernel/data/EnumBaseType.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/testing/LogCapture.h"

namespace enum_test {

class ItemType : public framework::EnumBaseType {
 public:
  using EnumBaseType::EnumBaseType;
  static const ItemType NONE, CHEST, Weapon;
  static std::span<const framework::EnumField> DeclaredFields() {
    // Only addresses go into the table, so it may be built even before the constants themselves
    // are constructed.
    static const std::array<framework::EnumField, 3> fields{{{"NONE", &NONE}, {"CHEST", &CHEST}, {"Weapon", &Weapon}}};
    return fields;
  }
  const EnumBaseType& GetDefaultValue() const override { return NONE; }
};
// The lower and mixed case texts show that the capitals expected from Name and ToString do not
// come from the input. NONE must stay above CHEST, since the first test expects the constant
// constructed earlier to compare greater.
const ItemType ItemType::NONE("none");
const ItemType ItemType::CHEST("Chest");
const ItemType ItemType::Weapon("weapon");

// A game's extension keeps the base's values and adds its own.
class GameItemType : public ItemType {
 public:
  using ItemType::ItemType;
  using EnumParent = ItemType;
  static const GameItemType BOOSTER;
  static std::span<const framework::EnumField> DeclaredFields() {
    static const std::array<framework::EnumField, 1> fields{{{"BOOSTER", &BOOSTER}}};
    return fields;
  }
};
const GameItemType GameItemType::BOOSTER("booster");

class StatType : public framework::EnumBaseType {
 public:
  using EnumBaseType::EnumBaseType;
  static const StatType ATTACK;
  static std::span<const framework::EnumField> DeclaredFields() {
    static const std::array<framework::EnumField, 1> fields{{{"ATTACK", &ATTACK}}};
    return fields;
  }
  const EnumBaseType& GetDefaultValue() const override { return ATTACK; }
};
const StatType StatType::ATTACK("attack");

}  // namespace enum_test

namespace framework {
namespace {

using enum_test::GameItemType;
using enum_test::ItemType;
using enum_test::StatType;

TEST(EnumBaseType, NamesAreCapitalsAndValuesAreNumberedAcrossTypes) {
  EXPECT_EQ(ItemType::CHEST.Name(), "CHEST");
  EXPECT_EQ(ItemType::Weapon.ToString(), "WEAPON");
  EXPECT_NE(ItemType::NONE.Value(), StatType::ATTACK.Value());
  EXPECT_NE(ItemType::CHEST.Value(), GameItemType::BOOSTER.Value());
  EXPECT_GT(ItemType::NONE.CompareTo(&ItemType::CHEST), 0);  // made first: the greater
  EXPECT_EQ(ItemType::NONE.CompareTo(nullptr), -1);
  EXPECT_TRUE(ItemType::CHEST == ItemType::CHEST);
  EXPECT_FALSE(ItemType::CHEST.Equals(nullptr));
  EXPECT_TRUE(EnumBaseType::AreEqual(nullptr, nullptr));
  EXPECT_FALSE(EnumBaseType::AreEqual(nullptr, &ItemType::CHEST));
}

TEST(EnumBaseType, ParseFindsTheFieldIgnoringCaseAndFallsBackToTheDefault) {
  platform::testing::LogCapture log;
  EXPECT_EQ(&EnumBaseType::Parse<ItemType>("  chest "), &ItemType::CHEST);
  EXPECT_EQ(&EnumBaseType::Parse<ItemType>("WEAPON"), &ItemType::Weapon);  // by the field's name
  // This has to run before the lookup of "sword", which writes its error to the same capture.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(&EnumBaseType::Parse<ItemType>("sword"), &ItemType::NONE);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "sword is not defined for type "));
  EXPECT_TRUE(log.Contains("ItemType"));
  EXPECT_EQ(&EnumBaseType::Parse<GameItemType>("booster"), &GameItemType::BOOSTER);
  // "attack" belongs to StatType and is unknown to ItemType, so its slot gets NONE. Two names give
  // two results in the same order.
  const std::vector<std::string> names{"chest", "attack"};
  const auto parsed = EnumBaseType::Parse<ItemType>(names);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0], &ItemType::CHEST);
  EXPECT_EQ(parsed[1], &ItemType::NONE);
}

}  // namespace
}  // namespace framework
