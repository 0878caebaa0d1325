// Stats: the order in which layers are recomputed, every modifier kind on and off, the
// texts of the game data, linkers, the value streams and the collection.
#include "framework/meta/stats/Stat.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/meta/stats/StatModifierFactory.h"
#include "framework/meta/stats/StatsCollection.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using L = EStatValueType;

// Builds HP modifiers through the real factory, so the stat tests exercise parsing as well.
// Rounding comes before permanence here, the other way round from the factory's own parameters.
std::shared_ptr<StatModifier> Parse(const std::string& text, L layer = L::Modified, bool round = false,
                                    bool permanent = false) {
  return StatModifierFactory::Parse(text, StatType::HP, permanent, round, layer);
}

// In the order the layers build on each other, so that a row can write {100, 110, 165}.
struct Layers {
  float character, equipped, modified;
};

// The checks do not stop at the first mismatch, so a failure shows all three layers, labelled with
// the step or row it belongs to.
void ExpectLayers(const Stat& stat, Layers expected, const std::string& what) {
  EXPECT_FLOAT_EQ(stat.GetValue(L::Character), expected.character) << what;
  EXPECT_FLOAT_EQ(stat.GetValue(L::Equipped), expected.equipped) << what;
  EXPECT_FLOAT_EQ(stat.GetValue(L::Modified), expected.modified) << what;
}

TEST(Stats, WorkedExample) {
  Stat stat(StatType::HP, 100);
  // Held in a variable because deletion goes by object: a second Parse("10") would not match it.
  const auto ten = Parse("10", L::Equipped);
  stat.AddModifier(ten);
  ExpectLayers(stat, {100, 110, 110}, "equipped +10");
  stat.AddModifier(Parse("%50", L::Equipped));  // percentages change the Modified layer
  // The percentage is taken of Equipped: 110 + 55 = 165.
  ExpectLayers(stat, {100, 110, 165}, "then %50");
  stat.DeleteModifier(ten);
  // Equipped falls back to 100 and the percentage is replayed on it, giving 100 + 50; keeping the
  // old 55 would leave 155.
  ExpectLayers(stat, {100, 100, 150}, "then the +10 deleted");
  EXPECT_FLOAT_EQ(stat.GetBaseValue(), 100);
  EXPECT_FLOAT_EQ(stat.GetCurrentValue(), 150);
}

// Each row runs its steps on a fresh stat of base 100 and checks the three layers.
TEST(Stats, OrderOfApplicationTable) {
  // The steps are stored as functions, so that the loop below can run each of them on its own
  // stat.
  struct Row {
    const char* what;
    std::function<void(Stat&)> steps;
    Layers expected;
  };
  const std::vector<Row> rows = {
      {"equipped modifiers apply in list order: +10 then *0.5 of Character",
       [](Stat& s) {
         s.AddModifier(Parse("10", L::Equipped));
         // Half of Character is 50, so Equipped ends at 110 + 50 = 160; half of the running 110
         // would give 165.
         s.AddModifier(Parse("*0.5", L::Equipped));
       },
       {100, 160, 160}},
      {"modified modifiers multiply the Equipped layer, not each other",
       [](Stat& s) {
         s.AddModifier(Parse("*0.5"));
         // Both add half of Equipped, 50 each, to reach 200; compounding would give 225.
         s.AddModifier(Parse("*0.5"));
       },
       {100, 100, 200}},
      {"*-0.5 removes half", [](Stat& s) { s.AddModifier(Parse("*-0.5")); }, {100, 100, 50}},
      {"%-20 lowers Modified by 20 % of Equipped",
       [](Stat& s) {
         s.AddModifier(Parse("50", L::Equipped));
         // 20 % of the 150 in Equipped is 30, which leaves 120.
         s.AddModifier(Parse("%-20"));
       },
       {100, 150, 120}},
      {"a Character change replays Equipped, then Modified",
       [](Stat& s) {
         s.AddModifier(Parse("*1", L::Equipped));
         s.AddModifier(Parse("%10"));
         // Equipped is rebuilt first as 50 + 50 = 100, then the percentage adds 10. In the reverse
         // order it would be taken from the old Equipped of 200.
         s.SetValue(L::Character, 50);
       },
       {50, 100, 110}},
      {"an Equipped change replays Modified only",
       [](Stat& s) {
         s.AddModifier(Parse("%10"));
         // The percentage is worked out again on 200 and adds 20, where it added 10 before.
         s.AddValue(L::Equipped, 100);
       },
       {100, 200, 220}},
      {"a Modified change recomputes nothing",
       [](Stat& s) {
         s.AddModifier(Parse("%10"));
         // 110 - 30 = 80. A replay at this point would wipe out the 30 and bring back 110.
         s.SubstractValue(L::Modified, 30);
       },
       {100, 100, 80}},
      {"SetModifiedValue holds until the next recomputation",
       [](Stat& s) {
         s.SetModifiedValue(7);
         // The new Equipped modifier makes Modified start again from 101, so the 7 set by hand is
         // lost.
         s.AddModifier(Parse("1", L::Equipped));
       },
       {100, 101, 101}},
      {"AddToModifiedValue and SubstractFromModifiedValue touch Modified only",
       [](Stat& s) {
         s.AddToModifiedValue(5);
         s.SubstractFromModifiedValue(2);
       },
       {100, 100, 103}},
      {"a percentage removed after the layer below changed takes the product of that moment",
       [](Stat& s) {
         // The half is 50 when added and 55 when removed. Taking off the first 50 from 165 would
         // leave 115 instead of 110.
         const auto half = Parse("%50");
         s.AddModifier(half);                    // +50
         s.AddModifier(Parse("10", L::Equipped));  // replayed: +55
         s.DeleteModifier(half);                  // -55
       },
       {100, 110, 110}},
      {"a permanent Modified modifier is gone at the next recomputation",
       [](Stat& s) {
         // A permanent modifier is applied once and not replayed. Modified goes to 105, then
         // restarts from the new Equipped, 101, without the 5.
         s.AddModifier(Parse("5", L::Modified, false, true));
         s.AddModifier(Parse("1", L::Equipped));
       },
       {100, 101, 101}},
      {"a permanent Equipped modifier is gone once Character changes",
       [](Stat& s) {
         s.AddModifier(Parse("5", L::Equipped, false, true));
         // The change of Character rebuilds Equipped from 101, and the 5 is not there to be
         // replayed.
         s.AddValue(L::Character, 1);
       },
       {101, 101, 101}},
      {"a Character modifier stays, in no list",
       [](Stat& s) {
         // A change to Character is kept as the stat's own value, so neither the deletion nor the
         // clearing takes the 5 back, and the layers above follow it to 105.
         const auto plus = Parse("5", L::Character);
         s.AddModifier(plus);
         s.DeleteModifier(plus);
         s.ClearModifiers();
       },
       {105, 105, 105}},
      {"a multiply of Character multiplies Character itself",
       [](Stat& s) { s.AddModifier(Parse("*1", L::Character)); },
       {200, 200, 200}},
      {"ClearModifiers(Equipped) keeps the Modified list",
       [](Stat& s) {
         s.AddModifier(Parse("10", L::Equipped));
         s.AddModifier(Parse("3"));
         // Equipped returns to 100 and the Modified modifier that was kept is replayed on it: 103.
         s.ClearModifiers(L::Equipped);
       },
       {100, 100, 103}},
      {"ClearModifiers empties both lists",
       [](Stat& s) {
         s.AddModifier(Parse("10", L::Equipped));
         s.AddModifier(Parse("3"));
         s.ClearModifiers();
       },
       {100, 100, 100}},
      {"deleting a modifier the stat does not hold changes nothing",
       [](Stat& s) {
         s.AddModifier(Parse("10", L::Equipped));
         // The second Parse makes another object with the same contents. Modifiers are matched by
         // identity, so the first one stays in force.
         s.DeleteModifier(Parse("10", L::Equipped));
       },
       {100, 110, 110}},
  };
  for (const Row& row : rows) {
    Stat stat(StatType::HP, 100);
    row.steps(stat);
    ExpectLayers(stat, row.expected, row.what);
  }
}

TEST(Stats, RoundedPercentageRoundsHalfToEvenAndRemovesWhatItAdded) {
  struct Row {
    float base;
    const char* text;
    // The signed amount expected after rounding, not the raw percentage.
    float added;
  };
  // 25 % of 10 is 2.5, of 14 is 3.5, 5 % of 50 is 2.5 in single precision.
  for (const Row& row : {Row{10, "%25", 2}, Row{14, "%25", 4}, Row{50, "%5", 2}, Row{10, "%-25", -2}}) {
    Stat stat(StatType::HP, row.base);
    // Rounding has to be asked for. With "%-25" of 10 the product is -2.5, which goes to the even
    // neighbour -2.
    const auto modifier = Parse(row.text, L::Modified, true);
    // Fatal on purpose: the cast to a reference further down would throw if the factory had made
    // another kind.
    ASSERT_NE(dynamic_cast<RoundedPercentageStatModifier*>(modifier.get()), nullptr);
    stat.AddModifier(modifier);
    EXPECT_FLOAT_EQ(stat.GetCurrentValue(), row.base + row.added) << row.text << " of " << row.base;
    // The stored amount is what the removal subtracts, so it must equal what was added.
    EXPECT_FLOAT_EQ(dynamic_cast<RoundedPercentageStatModifier&>(*modifier).appliedValue, row.added);
    stat.DeleteModifier(modifier);
    EXPECT_FLOAT_EQ(stat.GetCurrentValue(), row.base) << row.text << " of " << row.base;
  }
}

TEST(Stats, ParseTable) {
  struct Row {
    const char* text;
    L layer;
    bool round;
    const char* kind;  // "add", "mult", "pct", "rpct", "null"
    float value;
    // Separate from the requested layer because percentages ignore it: "%50" asked for Character
    // is made for Modified.
    L madeLayer;
  };
  // The "null" rows are compared by kind and identity alone; their value and layer are
  // placeholders that the loop does not read. "0,5" fails for its comma and "5 apples" because the
  // whole text has to be a number, while "1E2" shows that an exponent is read.
  const std::vector<Row> rows = {
      {"10", L::Equipped, false, "add", 10, L::Equipped},
      {"-2.5", L::Character, false, "add", -2.5f, L::Character},
      {"+3", L::Modified, false, "add", 3, L::Modified},
      {"*0.5", L::Equipped, false, "mult", 0.5f, L::Equipped},
      {"*-0.5", L::Modified, false, "mult", -0.5f, L::Modified},
      {"%50", L::Equipped, false, "pct", 50, L::Modified},
      {"%50", L::Character, true, "rpct", 50, L::Modified},
      {"1E2", L::Equipped, false, "add", 100, L::Equipped},
      {"0,5", L::Modified, false, "null", 0, L::Modified},
      {"abc", L::Modified, false, "null", 0, L::Modified},
      {"", L::Modified, false, "null", 0, L::Modified},
      {"%", L::Modified, false, "null", 0, L::Modified},
      {"*%5", L::Modified, false, "null", 0, L::Modified},
      {"nan", L::Modified, false, "null", 0, L::Modified},
      {"inf", L::Modified, false, "null", 0, L::Modified},
      {"5 apples", L::Modified, false, "null", 0, L::Modified},
  };
  for (const Row& row : rows) {
    // MAX_HP and a permanent modifier differ from what the helper above passes by default, so the
    // checks on type and permanence show that the arguments are really handed on.
    const auto modifier = StatModifierFactory::Parse(row.text, StatType::MAX_HP, true, row.round, row.layer);
    // The concrete kinds derive straight from StatModifier, not from each other, so at most one
    // cast succeeds and their order does not matter.
    const std::string kind = dynamic_cast<NullModifier*>(modifier.get())                     ? "null"
                             : dynamic_cast<RoundedPercentageStatModifier*>(modifier.get()) ? "rpct"
                             : dynamic_cast<PercentageStatModifier*>(modifier.get())        ? "pct"
                             : dynamic_cast<MultiplyStatModifier*>(modifier.get())          ? "mult"
                             : dynamic_cast<AddStatModifier*>(modifier.get())               ? "add"
                                                                                            : "?";
    EXPECT_EQ(kind, row.kind) << row.text;
    if (kind == "null") {
      // Compares pointers: a failed parse gives the one shared object, not a new one that looks
      // like it.
      EXPECT_EQ(modifier, StatModifier::NullModifier()) << row.text;
      continue;
    }
    EXPECT_FLOAT_EQ(modifier->GetValue(), row.value) << row.text;
    EXPECT_EQ(modifier->valueType, row.madeLayer) << row.text;
    EXPECT_EQ(*modifier->type, StatType::MAX_HP) << row.text;
    EXPECT_TRUE(modifier->IsPermanent) << row.text;
    // The text has no place for an ID, so parsed modifiers are told apart only as objects.
    EXPECT_EQ(modifier->ID, "") << row.text;
  }
}

TEST(Stats, TheNullModifierChangesNothingAndNoListKeepsIt) {
  const auto& null = StatModifier::NullModifier();
  EXPECT_EQ(*null->type, StatType::NONE);
  EXPECT_EQ(null->ID, "null modifier");
  EXPECT_EQ(null->valueType, L::Modified);
  EXPECT_FALSE(null->IsPermanent);
  Stat stat(StatType::HP, 10);
  int changes = 0;
  auto subscription = stat.SubscribeOnValueChange().Subscribe([&](const float&) { ++changes; });
  // A text that fails to parse is the usual way for the null modifier to reach a stat.
  stat.AddModifier(Parse("not a number"));
  EXPECT_FLOAT_EQ(stat.GetCurrentValue(), 10);
  EXPECT_TRUE(stat.Modifiers().empty());
  // The count tells more than the value: it shows that no change was announced either.
  EXPECT_EQ(changes, 1);  // only the value heard at subscription
}

TEST(Stats, FactoryMakesTheFourKinds) {
  Stat stat(StatType::HP, 100);
  stat.AddModifier(StatModifierFactory::CreateAddModifier(StatType::HP, "a", 10, false, L::Equipped));
  stat.AddModifier(StatModifierFactory::CreateSubModifier(StatType::HP, "b", 4, false, L::Equipped));
  // GetBaseValue answers with Equipped, 100 + 10 - 4 = 106, while Character is still 100.
  EXPECT_FLOAT_EQ(stat.GetBaseValue(), 106);
  stat.AddModifier(StatModifierFactory::CreateMultModifier(StatType::HP, "c", 1, false, L::Modified));
  stat.AddModifier(StatModifierFactory::CreateSubMultModifier(StatType::HP, "d", 0.5f, false, L::Modified));
  // Both multiply the 106 in Equipped: one adds 106, the other takes off 53, which makes 159.
  EXPECT_FLOAT_EQ(stat.GetCurrentValue(), 106 + 106 - 53);
  // Also shows that the factory passes the caller's ID through.
  EXPECT_EQ(stat.Modifiers().back()->ID, "d");
}

TEST(Stats, NullModifierAndLinkerLogAndChangeNothing) {
  platform::testing::LogCapture log;
  Stat stat(StatType::HP, 1);
  // A null pointer is reported as an error. It is not the NullModifier object, which is a real
  // modifier that does nothing.
  stat.AddModifier(nullptr);
  stat.AddLinker(nullptr);
  stat.RemoveLinker(nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Stats# Received modifier is null"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Stat# Trying to add a null linker"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "#Stat# Trying to remove a null linker"));
  EXPECT_FLOAT_EQ(stat.GetCurrentValue(), 1);
}

TEST(Stats, LinkersFeedAShareOfAnotherStat) {
  auto strength = std::make_shared<Stat>(StatType::MAX_HP, 25);
  Stat hp(StatType::HP, 100);
  // 25 * 0.3 = 7.5, truncated to 7.
  auto linker = std::make_shared<RatioBasedLinker>(strength, L::Modified, 0.3f);
  EXPECT_EQ(linker->Value(), 7);
  hp.AddLinker(linker);
  // The linker adds its whole-number share of 7 to Modified.
  EXPECT_FLOAT_EQ(hp.GetCurrentValue(), 107);
  // Replayed with the Modified layer.
  hp.AddModifier(Parse("1", L::Equipped));
  // Modified restarts from the Equipped value of 101 and takes the 7 again.
  EXPECT_FLOAT_EQ(hp.GetCurrentValue(), 108);
  // Removal takes off the share of that moment, without recomputing.
  strength->SetValue(L::Character, 30);  // 9
  // The stat still stands at 108, since the change of strength alone did not reach it. Removal
  // then takes off 30 * 0.3 = 9, so 99 is left and not the 101 in Equipped.
  hp.RemoveLinker(linker);
  EXPECT_FLOAT_EQ(hp.GetCurrentValue(), 99);
  hp.RemoveLinker(linker);  // not held: nothing
  EXPECT_FLOAT_EQ(hp.GetCurrentValue(), 99);

  // An Equipped linker is replayed with the Equipped layer, never added twice.
  auto equipped = std::make_shared<RatioBasedLinker>(strength, L::Equipped, -0.5f);  // -15
  Stat other(StatType::HP, 100);
  other.AddLinker(equipped);
  // Half of strength's 30, negated, lowers Equipped: 100 - 15 = 85.
  EXPECT_FLOAT_EQ(other.GetBaseValue(), 85);
  other.AddValue(L::Character, 10);
  other.AddModifier(Parse("%10"));
  // Character is now 110 and Equipped is rebuilt as 110 - 15 = 95. Adding the share on top of the
  // old one would give 80.
  EXPECT_FLOAT_EQ(other.GetBaseValue(), 95);
  // The percentage is taken of Equipped with the linker's share already in it: 10 % of 95 is 9.5.
  EXPECT_FLOAT_EQ(other.GetCurrentValue(), 95 + 9.5f);
  other.ClearLinkers();
  // Without the linker Equipped equals Character again, which keeps the 10 added above.
  EXPECT_FLOAT_EQ(other.GetBaseValue(), 110);
}

TEST(Stats, ObserversSeeOneChangePerRecomputation) {
  Stat stat(StatType::HP, 100);
  stat.AddModifier(Parse("%10"));
  stat.AddModifier(Parse("*0.5"));
  stat.AddModifier(Parse("-3"));
  std::vector<float> heard;
  auto subscription = stat.SubscribeOnValueChange().Subscribe([&](const float& v) { heard.push_back(v); });
  stat.SetValue(L::Character, 200);  // three Modified modifiers replayed
  // 157 is 100 + 10 + 50 - 3, heard on subscribing. 317 is 200 + 20 + 100 - 3, heard once: the
  // sums in between, such as 220 and 320, are not announced.
  EXPECT_EQ(heard, (std::vector<float>{157, 317}));
  auto big = stat.Where([](const float& v) { return v > 400; });
  std::vector<float> bigHeard;
  auto second = big.Subscribe([&](const float& v) { bigHeard.push_back(v); });
  stat.SetValue(L::Character, 300);
  stat.SetValue(L::Character, 100);
  // 300 + 30 + 150 - 3 = 477 passes the filter. The 317 held at subscription and the later 157 do
  // not.
  EXPECT_EQ(bigHeard, (std::vector<float>{477}));
  subscription.Dispose();
  stat.SetValue(L::Character, 1);
  // The four are 157, 317, 477 and 157; the change made after Dispose is not heard.
  EXPECT_EQ(heard.size(), 4u);
}

TEST(Stats, EverySubscriberOfOnValueDecreasedHearsEveryDrop) {
  Stat stat(StatType::HP, 100);
  std::vector<float> first, second;
  auto a = stat.OnValueDecreased().Subscribe([&](const float& v) { first.push_back(v); });
  auto b = stat.OnValueDecreased().Subscribe([&](const float& v) { second.push_back(v); });
  stat.SetValue(L::Character, 80);
  // Although nobody hears the rise, it moves the mark for the next comparison: 85 is above the
  // earlier 80 but below 90, so it counts as a drop.
  stat.SetValue(L::Character, 90);  // a rise: nobody
  stat.SetValue(L::Character, 85);
  EXPECT_EQ(first, (std::vector<float>{80, 85}));
  EXPECT_EQ(second, (std::vector<float>{80, 85}));
  // A late subscriber starts from the value at its subscription.
  std::vector<float> late;
  auto c = stat.OnValueDecreased().Subscribe([&](const float& v) { late.push_back(v); });
  // Unlike SubscribeOnValueChange, this stream does not hand over the current value on
  // subscribing.
  EXPECT_TRUE(late.empty());
  // 84 is below the 85 that stood when the late subscriber came, so it is heard.
  stat.SetModifiedValue(84);
  EXPECT_EQ(late, (std::vector<float>{84}));
}

TEST(Stats, StreamsOutlivingTheirStatAreHarmless) {
  // Declared outside the block so that the stream and the connection outlive the stat.
  platform::Observable<float> stream;
  platform::Connection held;
  {
    Stat stat(StatType::HP, 1);
    stream = stat.OnValueDecreased();
    held = stream.Subscribe([](const float&) {});
  }
  // Disposing has to work although the stat that fed the stream is gone.
  held.Dispose();
  auto late = stream.Subscribe([](const float&) { FAIL() << "no stat to hear"; });
  // A subscription made after the stat's end is inactive from the start, and its callback is not
  // run.
  EXPECT_FALSE(late.Active());
}

TEST(Stats, TheNullStatIgnoresEverything) {
  const auto& null = Stat::NullStat();
  // The null stat is shared, so a modifier that took effect here would show up wherever a lookup
  // fails.
  null->AddModifier(Parse("10"));
  EXPECT_EQ(null->Type(), StatType::NONE);
  for (L layer : {L::Character, L::Equipped, L::Modified}) EXPECT_FLOAT_EQ(null->GetValue(layer), 0);
  EXPECT_FLOAT_EQ(null->GetCurrentValue(), 0);
  // The streams are empty, so subscribing to them yields no values.
  EXPECT_TRUE(null->SubscribeOnValueChange().Empty());
  EXPECT_TRUE(null->OnValueDecreased().Empty());
}

TEST(StatsCollection, HandsModifiersToTheStatOfTheirType) {
  platform::testing::LogCapture log;
  auto maxHp = std::make_shared<Stat>(StatType::MAX_HP, 50);
  auto hp = std::make_shared<Stat>(StatType::HP, 40);
  // MAX_HP goes first so that the order can be checked at the end; the null entry is skipped and
  // leaves a count of 2.
  const std::vector<std::shared_ptr<IStat>> stats{maxHp, hp, nullptr};
  StatsCollection collection(stats);
  EXPECT_EQ(collection.Count(), 2u);
  EXPECT_TRUE(collection.HasStat(StatType::HP));
  EXPECT_FALSE(collection.HasStat(StatType::NONE));
  // Compares pointers: a failed lookup gives the shared null stat itself.
  EXPECT_EQ(collection.GetStat(StatType::NONE), Stat::NullStat());
  EXPECT_FLOAT_EQ(collection.GetStat(StatType::NONE)->GetCurrentValue(), 0);

  // Kept in a list because the same objects must be passed to the removal below.
  const std::vector<std::shared_ptr<StatModifier>> modifiers{
      StatModifierFactory::Parse("5", StatType::HP, false, false, L::Equipped),
      StatModifierFactory::Parse("10", StatType::MAX_HP, false, false, L::Equipped),
      StatModifierFactory::Parse("99", StatType::NONE, false, false, L::Equipped),  // no such stat: dropped
  };
  collection.AddModifierList(modifiers);
  // The HP modifier is first in its list while the HP stat is second in the collection, so
  // matching goes by type and not by position.
  EXPECT_FLOAT_EQ(hp->GetCurrentValue(), 45);
  EXPECT_FLOAT_EQ(maxHp->GetCurrentValue(), 60);
  // The modifier for NONE finds no stat here either and is passed over.
  collection.RemoveModifierList(modifiers);
  EXPECT_FLOAT_EQ(hp->GetCurrentValue(), 40);
  EXPECT_FLOAT_EQ(maxHp->GetCurrentValue(), 50);

  // A modifier that was removed can be added again; it brings HP to 45 before the clearing takes
  // it back to 40.
  collection.AddModifier(modifiers[0]);
  collection.ClearModifiersOfStat(StatType::HP);
  EXPECT_FLOAT_EQ(hp->GetCurrentValue(), 40);

  // A stat of a type already held replaces it in its place.
  auto otherHp = std::make_shared<Stat>(StatType::HP, 1);
  collection.AddStat(otherHp);
  EXPECT_EQ(collection.GetStat(StatType::HP), otherHp);
  // Replacing the HP stat has not disturbed the order: the first stat added is still at the front.
  EXPECT_EQ(collection.begin()->second, maxHp);
  // This drops the collection's own references; the stats live on through the test's pointers.
  collection.Clear();
  EXPECT_FALSE(collection.HasStat(StatType::MAX_HP));
}

}  // namespace
}  // namespace framework
