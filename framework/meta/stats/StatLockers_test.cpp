// Lockers: replacements at the bounds of each kind, what passes unchanged, and deletion.
#include "framework/meta/stats/StatLockers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/meta/stats/Stat.h"
#include "framework/meta/stats/StatModifierFactory.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using L = EStatValueType;

// Builds HP modifiers from text: a plain number adds, a leading * multiplies and a leading % takes
// a percentage. Only one call below overrides the Modified layer.
std::shared_ptr<StatModifier> ParseModifier(const std::string& text, L layer = L::Modified) {
  return StatModifierFactory::Parse(text, StatType::HP, false, false, layer);
}

// Each row gets its own stat and locker, adds one modifier, checks the value and the replacement,
// then deletes the modifier and expects the starting value back.
TEST(StatLockers, BoundsTable) {
  using Make = std::function<std::shared_ptr<StatLockerDecorator>(std::shared_ptr<IStat>)>;
  const Make max = [](std::shared_ptr<IStat> s) { return std::make_shared<MaxStatLockerDecorator>(s); };
  const Make both = [](std::shared_ptr<IStat> s) { return std::make_shared<MaxAndMinStatLockerDecorator>(s); };
  const Make minMinus10 = [](std::shared_ptr<IStat> s) { return std::make_shared<MinStatLockerDecorator>(s, -10.0f); };
  struct Row {
    const char* what;
    Make make;
    float base;
    float current;  // set through a Modified add before the locker sees the stat
    const char* text;
    float afterAdd;
    float replaced;  // the replacement's value; NAN when it passes unchanged
  };
  // The percentage rows work on the base and not on the current value: %50 of 100 adds 50 to 90
  // for 140, and %-1000 of 5 takes 50 from 5 for -45. In the *-3 row the prediction 5 + 5 * -3 is
  // exactly -10, and only a value below the bound is replaced.
  const std::vector<Row> rows = {
      {"max: +30 from 90 under 100 adds 10", max, 100, 90, "30", 100, 10},
      {"max: +5 from 90 passes", max, 100, 90, "5", 95, NAN},
      {"max: *0.5 predicted on the current value (135) adds 10", max, 100, 90, "*0.5", 100, 10},
      {"max: no lower bound", max, 100, 90, "-500", -410, NAN},
      {"max: a percentage passes", max, 100, 90, "%50", 140, NAN},
      {"max and min: -50 from 20 adds -20", both, 100, 20, "-50", 0, -20},
      {"max and min: +100 from 20 adds 80", both, 100, 20, "100", 100, 80},
      {"max and min: -20 from 20 passes", both, 100, 20, "-20", 0, NAN},
      {"max and min: a percentage passes", both, 100, 20, "%-500", -480, NAN},
      {"min -10: -40 from 5 adds -15", minMinus10, 5, 5, "-40", -10, -15},
      {"min -10: no upper bound", minMinus10, 5, 5, "1000", 1005, NAN},
      {"min -10: *-3 from 5 predicts -10, passes", minMinus10, 5, 5, "*-3", -10, NAN},
      {"min -10: a percentage passes", minMinus10, 5, 5, "%-1000", -45, NAN},
  };
  for (const Row& row : rows) {
    auto stat = std::make_shared<Stat>(StatType::HP, row.base);
    // Brings the stat to its starting value without moving the base: 90 - 100 adds -10 in
    // Modified. The min rows add 0.
    stat->AddModifier(ParseModifier(std::to_string(row.current - row.base)));
    auto locker = row.make(stat);
    const auto modifier = ParseModifier(row.text);
    modifier->ID = "gear";
    locker->AddModifier(modifier);
    EXPECT_FLOAT_EQ(locker->GetCurrentValue(), row.afterAdd) << row.what;
    const auto made = locker->ReplacementsOf(modifier);
    // NAN compares unequal to everything, itself included, so the marker needs isnan.
    if (std::isnan(row.replaced)) {
      EXPECT_TRUE(made.empty()) << row.what;
    } else {
      // Ends the test on a wrong size, because the lines below index made[0].
      ASSERT_EQ(made.size(), 1u) << row.what;
      EXPECT_NE(dynamic_cast<AddStatModifier*>(made[0].get()), nullptr) << row.what;
      EXPECT_FLOAT_EQ(made[0]->value, row.replaced) << row.what;
      EXPECT_EQ(made[0]->ID, "gear") << row.what;
      EXPECT_EQ(made[0]->valueType, L::Modified) << row.what;
      EXPECT_EQ(*made[0]->type, StatType::HP) << row.what;
    }
    // Deleting through the locker undoes the add, replaced or not.
    locker->DeleteModifier(modifier);
    EXPECT_FLOAT_EQ(locker->GetCurrentValue(), row.current) << row.what;
    EXPECT_TRUE(locker->ReplacementsOf(modifier).empty()) << row.what;
  }
}

// The first +30 predicts 120 and becomes 10; the second starts at 100, predicts 130 and becomes 0.
// A replacement of 0 is still made, added and recorded.
TEST(StatLockers, TheSameModifierTwicePastABoundRecordsTwoReplacements) {
  auto stat = std::make_shared<Stat>(StatType::HP, 100);
  stat->AddModifier(ParseModifier("-10"));
  MaxStatLockerDecorator locker(stat);
  const auto plus30 = ParseModifier("30");
  locker.AddModifier(plus30);
  locker.AddModifier(plus30);
  const auto made = locker.ReplacementsOf(plus30);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FLOAT_EQ(made[0]->value, 10);
  EXPECT_FLOAT_EQ(made[1]->value, 0);
  EXPECT_FLOAT_EQ(locker.GetCurrentValue(), 100);
  EXPECT_EQ(stat->Modifiers().size(), 3u);
  locker.DeleteModifier(plus30);
  EXPECT_FLOAT_EQ(locker.GetCurrentValue(), 90);
  // The setup's -10 was added to the stat directly, so the locker has no record of it and leaves
  // it there.
  EXPECT_EQ(stat->Modifiers().size(), 1u);
}

TEST(StatLockers, FaceTheDecoratedStat) {
  platform::testing::LogCapture log;
  auto stat = std::make_shared<Stat>(StatType::MAX_HP, 100);
  MaxAndMinStatLockerDecorator locker(stat);
  EXPECT_EQ(locker.Type(), StatType::MAX_HP);
  locker.AddModifier(ParseModifier("10", L::Equipped));  // predicted 110 > base 100: replaced in Modified
  // The Equipped modifier itself never reached the stat. Its replacement is 100 - 100 = 0 in
  // Modified, so the base stays.
  EXPECT_FLOAT_EQ(locker.GetBaseValue(), 100);
  EXPECT_FLOAT_EQ(locker.GetValue(L::Character), 100);
  EXPECT_FLOAT_EQ(locker.GetCurrentValue(), 100);
  std::vector<float> drops;
  // Subscribed at 100, so the change to 70 is the first that can count as a drop.
  auto subscription = locker.OnValueDecreased().Subscribe([&](const float& v) { drops.push_back(v); });
  locker.AddModifier(ParseModifier("-30"));
  EXPECT_EQ(drops, (std::vector<float>{70}));
  // Empties the stat's own lists and recomputes from Character 100, so both the 0 replacement and
  // the -30 are gone.
  locker.ClearModifiers();
  EXPECT_FLOAT_EQ(stat->GetCurrentValue(), 100);
  locker.AddModifier(nullptr);  // handed on: the stat logs it
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Stats# Received modifier is null"));
}

}  // namespace
}  // namespace framework
