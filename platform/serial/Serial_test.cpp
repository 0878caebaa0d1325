// Population of existing objects: the rules of "One description per record", on a record
// of counters, flags, an enum-keyed map and nested records.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace serial_test {

// The values run from 0 to 4 without a gap; the AccountRecord constructor and the numeric map key
// "1" for SAW depend on that.
enum class eTool { HAMMER, SAW, DRILL, LADDER, ROPE };
PLATFORM_SERIAL_ENUM_NAMES(eTool, HAMMER, SAW, DRILL, LADDER, ROPE)

}  // namespace serial_test

namespace platform::serial {
namespace {

using serial_test::eTool;

// The tick counts are long long because the tests store values far beyond an int, such as
// 9007199254740993.
struct MembershipData {
  int Level = 1;
  int Progress = 0;
  long long NextResetTicks = 0;
  long long TrialEndTicks = 0;
  long long GraceEndTicks = 0;
  long long RenewalTicks = 0;
  static void Describe(Fields<MembershipData>& f) {
    f("Level", &MembershipData::Level);
    f("Progress", &MembershipData::Progress);
    f("NextResetTicks", &MembershipData::NextResetTicks);
    f("TrialEndTicks", &MembershipData::TrialEndTicks);
    f("GraceEndTicks", &MembershipData::GraceEndTicks);
    f("RenewalTicks", &MembershipData::RenewalTicks);
  }
};

struct StreakData {
  int Level = 1;
  int Progress = 0;
  long long LastResetTicks = 0;
  static void Describe(Fields<StreakData>& f) {
    f("Level", &StreakData::Level);
    f("Progress", &StreakData::Progress);
    f("LastResetTicks", &StreakData::LastResetTicks);
  }
};

// Starts with 3 of each tool, so a tool missing from a saved text can be told from one saved as 0.
struct AccountRecord {
  AccountRecord() {
    // Counts up to ROPE, so a tool added after it would get no entry.
    for (int k = 0; k <= static_cast<int>(eTool::ROPE); ++k) ToolInventory[static_cast<eTool>(k)] = 3;
  }
  int Rank = 1;
  int Balance = 2000;
  int Tier = 1;
  int Quota = 1;
  int Seats = 1;
  int LoginStreak = 0;
  int Tokens = 5;
  long long NextTokenTicks = 0;
  long long UnlimitedEndTicks = 0;
  bool ArchiveEnabled = false;
  bool SyncEnabled = false;
  bool BonusActive = false;
  bool Verified = false;
  std::map<eTool, int> ToolInventory;
  std::vector<eTool> SelectedTools;
  MembershipData Membership;
  StreakData Streak;
  int PendingBalance = 0;
  int PendingItems = 0;
  int PendingPoints = 0;
  int RenewalCounter = 0;

  // The order of these calls is the order in which the members are written.
  static void Describe(Fields<AccountRecord>& f) {
    f("Rank", &AccountRecord::Rank);
    f("Balance", &AccountRecord::Balance);
    f("Tier", &AccountRecord::Tier);
    f("Quota", &AccountRecord::Quota);
    f("Seats", &AccountRecord::Seats);
    f("LoginStreak", &AccountRecord::LoginStreak);
    f("Tokens", &AccountRecord::Tokens);
    f("NextTokenTicks", &AccountRecord::NextTokenTicks);
    f("UnlimitedEndTicks", &AccountRecord::UnlimitedEndTicks);
    f("ArchiveEnabled", &AccountRecord::ArchiveEnabled);
    f("SyncEnabled", &AccountRecord::SyncEnabled);
    f("BonusActive", &AccountRecord::BonusActive);
    f("Verified", &AccountRecord::Verified);
    f("ToolInventory", &AccountRecord::ToolInventory);
    // NotSaved takes a field out of both directions: it is not written, and a member of that name
    // in the text is ignored.
    f("SelectedTools", &AccountRecord::SelectedTools, NotSaved);
    f("Membership", &AccountRecord::Membership);
    f("Streak", &AccountRecord::Streak);
    f("PendingBalance", &AccountRecord::PendingBalance, NotSaved);
    f("PendingItems", &AccountRecord::PendingItems, NotSaved);
    f("PendingPoints", &AccountRecord::PendingPoints, NotSaved);
    f("RenewalCounter", &AccountRecord::RenewalCounter);
  }
};

// A record with every kind of member the rules speak of.
struct Booster {
  int Count = 0;
  std::string Note = "n";
  static void Describe(Fields<Booster>& f) {
    f("count", &Booster::Count);
    f("note", &Booster::Note);
  }
};

// The initial values differ from those of an empty string, vector or Booster, so a test can tell a
// member that was kept from one that was reset.
struct Profile {
  std::string Name = "player";
  std::string Nick = "nick";
  std::vector<int> List{1, 2, 3};
  std::map<std::string, Booster> Boosters{{"a", {1, "first"}}, {"b", {2, "second"}}};
  Booster Main{7, "main"};
  std::optional<int> Rating;
  int Elo = 100;
  static void Describe(Fields<Profile>& f) {
    f("name", &Profile::Name);
    // A null in the text leaves Nick as it is, where Name would become empty.
    f("nick", &Profile::Nick, KeepWhenNull);
    f("list", &Profile::List);
    f("boosters", &Profile::Boosters);
    f("main", &Profile::Main);
    f("rating", &Profile::Rating);
    // The second name is understood when reading; writing uses "elo" only.
    f("elo", &Profile::Elo, Alias("rating_elo"));
  }
};

TEST(Populate, PresentMembersReplaceAndAbsentMembersKeep) {
  Profile p;
  ASSERT_TRUE(Populate(p, Json::parse(R"({"name":"Ann","list":[9]})")).ok());
  EXPECT_EQ(p.Name, "Ann");
  EXPECT_EQ(p.List, std::vector<int>{9});  // vectors are replaced
  EXPECT_EQ(p.Nick, "nick");
  EXPECT_EQ(p.Elo, 100);
  EXPECT_EQ(p.Main.Count, 7);
  EXPECT_EQ(p.Boosters.size(), 2u);
}

TEST(Populate, NestedRecordsAndMapsAreFilledEntryByEntry) {
  Profile p;
  // Inserting into a std::map does not move its other entries, so this address stays comparable
  // after "c" is added and shows that "a" was filled in place.
  const Booster* existing = &p.Boosters.at("a");
  ASSERT_TRUE(Populate(p, Json::parse(R"({"main":{"count":8},"boosters":{"a":{"count":10},"c":{"count":3}}})")).ok());
  EXPECT_EQ(p.Main.Count, 8);
  EXPECT_EQ(p.Main.Note, "main");  // absent in the nested record: kept
  ASSERT_EQ(p.Boosters.size(), 3u);
  EXPECT_EQ(&p.Boosters.at("a"), existing);  // populated, not replaced
  EXPECT_EQ(p.Boosters.at("a").Count, 10);
  EXPECT_EQ(p.Boosters.at("a").Note, "first");
  EXPECT_EQ(p.Boosters.at("b").Count, 2);  // not named: untouched, never removed
  EXPECT_EQ(p.Boosters.at("c").Count, 3);  // new key added
  EXPECT_EQ(p.Boosters.at("c").Note, "n");
}

TEST(Populate, UnknownMembersAreIgnored) {
  Profile p;
  // "Name" differs from "name" in case, so it counts as unknown and does not overwrite "Bo".
  Result r = Populate(p, Json::parse(R"({"unknown":{"deep":[1,2]},"name":"Bo","Name":"case matters"})"));
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(p.Name, "Bo");
}

// A null gives the empty value of the member's type, not the initial value Profile gives it: Main
// goes from {7, "main"} to a plain Booster with 0 and "n", and Name becomes "" rather than
// "player".
TEST(Populate, NullResetsUnlessKeepWhenNull) {
  Profile p;
  p.Rating = 5;
  ASSERT_TRUE(Populate(p, Json::parse(R"({"name":null,"nick":null,"list":null,"main":null,"rating":null,"boosters":null})")).ok());
  EXPECT_EQ(p.Name, "");
  EXPECT_EQ(p.Nick, "nick");  // KeepWhenNull
  EXPECT_TRUE(p.List.empty());
  EXPECT_EQ(p.Main.Count, 0);
  EXPECT_EQ(p.Main.Note, "n");  // default-constructed Booster
  EXPECT_FALSE(p.Rating.has_value());
  EXPECT_TRUE(p.Boosters.empty());
}

// With KeepWhenNull an empty optional is left out of the output, while an ordinary one is written
// as null.
TEST(Populate, KeepWhenNullMembersAreLeftOutWhenNull) {
  struct Rec {
    std::optional<std::string> Tag;
    std::optional<int> Other;
    static void Describe(Fields<Rec>& f) {
      f("tag", &Rec::Tag, KeepWhenNull);
      f("other", &Rec::Other);
    }
  };
  EXPECT_EQ(WriteText(Rec{}), R"({"other":null})");
  EXPECT_EQ(WriteText(Rec{"t", 1}), R"({"tag":"t","other":1})");
  WriteContext omit;
  // This setting leaves out null members whatever their flags, so "other" goes as well and the
  // object ends up empty.
  omit.SetOmitNullMembers(true);
  EXPECT_EQ(Write(Rec{}, omit).dump(), "{}");
}

TEST(Populate, AliasIsAcceptedOnReading) {
  Profile p;
  ASSERT_TRUE(Populate(p, Json::parse(R"({"rating_elo":1500})")).ok());
  EXPECT_EQ(p.Elo, 1500);
  // Reading through the alias leaves no trace in the output.
  EXPECT_EQ(Write(p).count("rating_elo"), 0u);
  EXPECT_EQ(Write(p)["elo"], 1500);
}

// An error stays with its own member. A bad entry in a map or a nested record does not stop its
// siblings, so SAW becomes 9 beside the failing HAMMER, and Progress becomes 4 beside the failing
// Level.
TEST(Populate, WrongTypesAreReportedWithPathsWhileOtherFieldsFill) {
  AccountRecord m;
  Result r = Populate(m, Json::parse(R"({
    "Rank": "seven",
    "Balance": 1234,
    "ToolInventory": {"HAMMER": "lots", "SAW": 9, "NOT_A_TOOL": 1},
    "Membership": {"Level": 2.5, "Progress": 4},
    "Streak": [],
    "Verified": 1,
    "Tokens": 4
  })"));
  ASSERT_FALSE(r.ok());
  // The six are Rank, HAMMER, NOT_A_TOOL, Membership.Level, Streak and Verified; a number does not
  // pass for a boolean, even when it is 1.
  EXPECT_EQ(r.Errors().size(), 6u) << r.error();
  const std::string e = r.error();
  EXPECT_NE(e.find("Rank: expected number"), std::string::npos) << e;
  EXPECT_NE(e.find("ToolInventory.HAMMER: expected number"), std::string::npos) << e;
  EXPECT_NE(e.find("ToolInventory.NOT_A_TOOL: unknown name 'NOT_A_TOOL'"), std::string::npos) << e;
  EXPECT_NE(e.find("Membership.Level: expected integer"), std::string::npos) << e;
  EXPECT_NE(e.find("Streak: expected object"), std::string::npos) << e;
  EXPECT_NE(e.find("Verified: expected boolean"), std::string::npos) << e;
  // The fields that fit were filled; those that did not kept their values.
  EXPECT_EQ(m.Rank, 1);
  EXPECT_EQ(m.Balance, 1234);
  EXPECT_EQ(m.Tokens, 4);
  EXPECT_EQ(m.ToolInventory.at(eTool::HAMMER), 3);
  EXPECT_EQ(m.ToolInventory.at(eTool::SAW), 9);
  EXPECT_EQ(m.Membership.Level, 1);
  EXPECT_EQ(m.Membership.Progress, 4);
  EXPECT_FALSE(m.Verified);
}

// The first element reads well, so the path names index 1. Unlike a map, a vector is taken over
// only as a whole, and the old element with the note "x" survives.
TEST(Populate, ErrorPathsIncludeArrayIndices) {
  struct Rec {
    std::vector<Booster> Items;
    static void Describe(Fields<Rec>& f) { f("items", &Rec::Items); }
  };
  Rec r;
  r.Items = {{1, "x"}};
  Result result = Populate(r, Json::parse(R"({"items":[{"count":1},{"count":"two"}]})"));
  EXPECT_EQ(result.error(), "items[1].count: expected number");
  // A vector replaced whole is kept as it was when any element failed.
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_EQ(r.Items[0].Note, "x");
}

TEST(Populate, MalformedTextLeavesTheObjectUntouchedAndReportsThePosition) {
  AccountRecord m;
  m.Balance = 42;
  // The colon is missing after "Rank" on the fourth line. Balance and Tokens before it are well
  // formed, yet they must not arrive either: the text is parsed to its end before any member is
  // filled.
  const std::string text = "{\n  \"Balance\": 5000,\n  \"Tokens\": 2,\n  \"Rank\" 3\n}";
  Result r = PopulateText(m, text);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("line 4"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("column"), std::string::npos) << r.error();
  EXPECT_EQ(m.Balance, 42);
  EXPECT_EQ(m.Tokens, 5);

  Result truncated = PopulateText(m, R"({"Balance": 5000, "Tokens": )");
  EXPECT_FALSE(truncated.ok());
  EXPECT_EQ(m.Balance, 42);
  // Empty text is malformed too, and so is a complete object with something after it.
  EXPECT_FALSE(PopulateText(m, "").ok());
  EXPECT_FALSE(PopulateText(m, R"({"Balance": 1} trailing)").ok());
  EXPECT_EQ(m.Balance, 42);
}

// With no path to name, the message stands alone. A null here is an error, whereas a null for a
// nested record resets that record.
TEST(Populate, TopLevelOfTheWrongTypeIsAnError) {
  AccountRecord m;
  Result r = PopulateText(m, "[1,2]");
  EXPECT_EQ(r.error(), "expected object");
  EXPECT_EQ(PopulateText(m, "null").error(), "expected object");
}

// Of the 21 described fields four are NotSaved, which leaves the 17 names expected here, in the
// order of Describe.
TEST(Populate, PlayerRecordIsWrittenInDeclarationOrderWithoutUnsavedFields) {
  AccountRecord m;
  m.PendingBalance = 77;
  m.SelectedTools = {eTool::HAMMER};
  Json j = Write(m);
  std::vector<std::string> keys;
  for (const auto& [key, value] : Members(j)) keys.push_back(key);
  const std::vector<std::string> expected = {"Rank",      "Balance",           "Tier",
                                             "Quota",      "Seats",    "LoginStreak",
                                             "Tokens",             "NextTokenTicks", "UnlimitedEndTicks",
                                             "ArchiveEnabled", "SyncEnabled",   "BonusActive",
                                             "Verified",          "ToolInventory", "Membership",
                                             "Streak",       "RenewalCounter"};
  EXPECT_EQ(keys, expected);
  // The map is written in the order of its enum keys, under their names rather than their numbers.
  EXPECT_EQ(j["ToolInventory"].dump(),
            R"({"HAMMER":3,"SAW":3,"DRILL":3,"LADDER":3,"ROPE":3})");
  EXPECT_EQ(j["Membership"].dump(),
            R"({"Level":1,"Progress":0,"NextResetTicks":0,"TrialEndTicks":0,"GraceEndTicks":0,"RenewalTicks":0})");
}

// The members are skipped without an error, and both fields keep their initial values.
TEST(Populate, NotSavedFieldsAreNotPopulated) {
  AccountRecord m;
  ASSERT_TRUE(PopulateText(m, R"({"PendingBalance": 500, "SelectedTools": [1]})").ok());
  EXPECT_EQ(m.PendingBalance, 0);
  EXPECT_TRUE(m.SelectedTools.empty());
}

TEST(Populate, PlayerRecordRoundTrips) {
  AccountRecord m;
  m.Rank = 7;
  m.Balance = 123456;
  m.NextTokenTicks = 638400000000000000LL;
  m.UnlimitedEndTicks = -1;
  m.SyncEnabled = true;
  m.ToolInventory[eTool::SAW] = 0;
  m.Membership.Progress = 17;
  // One above 2 to the power of 53: passing through a double would turn it into 9007199254740992.
  m.Membership.RenewalTicks = 9007199254740993LL;  // not representable as a double
  m.Streak.Level = 4;
  m.RenewalCounter = 2;
  m.PendingPoints = 3;

  const std::string text = WriteText(m);
  AccountRecord back;
  Result r = PopulateText(back, text);
  ASSERT_TRUE(r.ok()) << r.error();
  // Comparing the texts covers the saved fields at once; PendingPoints is not among them and so
  // starts again at 0.
  EXPECT_EQ(WriteText(back), text);
  EXPECT_EQ(back.Membership.RenewalTicks, 9007199254740993LL);
  EXPECT_EQ(back.PendingPoints, 0);
  EXPECT_EQ(back.ToolInventory.at(eTool::SAW), 0);

  // A kind missing from the saved text keeps the new record's default of 3.
  m.ToolInventory.erase(eTool::ROPE);
  AccountRecord fresh;
  ASSERT_TRUE(PopulateText(fresh, WriteText(m)).ok());
  EXPECT_EQ(fresh.ToolInventory.at(eTool::ROPE), 3);
}

// "1" is taken as the number of SAW and "ROPE" as a name, so both spellings can stand in one map.
TEST(Populate, ReadingAcceptsEnumNumbersAsMapKeys) {
  AccountRecord m;
  ASSERT_TRUE(PopulateText(m, R"({"ToolInventory": {"1": 11, "ROPE": 12}})").ok());
  EXPECT_EQ(m.ToolInventory.at(eTool::SAW), 11);
  EXPECT_EQ(m.ToolInventory.at(eTool::ROPE), 12);
  Result r = PopulateText(m, R"({"ToolInventory": {"hammer": 1}})");
  EXPECT_EQ(r.error(), "ToolInventory.hammer: unknown name 'hammer'");  // names are case-sensitive
}

// Messages are joined with "; " in the order they were recorded, and a Result with errors converts
// to false.
TEST(Populate, ResultJoinsEveryMessage) {
  Profile p;
  Result r = Populate(p, Json::parse(R"({"name":1,"elo":"x"})"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error(), "name: expected string; elo: expected number");
}

// A context of the engine's kind: a converter specialised elsewhere finds it by dynamic_cast.
struct ObjectRef {
  std::string Resolved;
};

// Adds a service to the reading context without a change to the converters that do not use it.
class TemplateContext : public ReadContext {
 public:
  std::string Resolve(const std::string& path) const { return "object at " + path; }
};

}  // namespace

// A specialisation of Converter cannot stand inside the unnamed namespace, so that one is closed
// before it and opened again after. It has to come before the first use of Converter<ObjectRef>,
// which Settings leads to.
template <>
struct Converter<ObjectRef> {
  static void Write(const ObjectRef& value, Json& out, WriteContext&) { out = value.Resolved; }
  static void Read(const Json& in, ObjectRef& value, ReadContext& context) {
    // The cast gives null for a plain ReadContext; that is recorded as an error and the reference
    // keeps its value.
    auto* templ = dynamic_cast<TemplateContext*>(&context);
    if (!templ) {
      context.Error("references need a template context");
      return;
    }
    if (!in.is_string()) {
      context.Error("expected string");
      return;
    }
    value.Resolved = templ->Resolve(in.get<std::string>());
  }
};

namespace {

// Puts the reference inside a record, so the context has to pass through the record's converter to
// reach it.
struct Settings {
  ObjectRef Target;
  float Speed = 1;
  static void Describe(Fields<Settings>& f) {
    f("target", &Settings::Target);
    f("speed", &Settings::Speed);
  }
};

// The context goes down by reference and keeps its derived type on the way, which lets the nested
// converter find Resolve.
TEST(Populate, DerivedReadContextReachesConverters) {
  Settings s;
  TemplateContext context;
  Result r = Populate(s, Json::parse(R"({"target":"Root/Child","speed":2.5})"), context);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(s.Target.Resolved, "object at Root/Child");
  EXPECT_FLOAT_EQ(s.Speed, 2.5f);

  // This overload of Populate makes a plain ReadContext of its own, so the cast in the converter
  // fails.
  Settings plain;
  EXPECT_EQ(Populate(plain, Json::parse(R"({"target":"Root"})")).error(), "target: references need a template context");
}

// Populate notes the error count before it reads and returns only what came after, so the second
// result lacks the error about "name" while the shared context holds both.
TEST(Populate, ContextCollectsAcrossCallsAndResultHoldsThisCallOnly) {
  Profile p;
  ReadContext context;
  EXPECT_EQ(Populate(p, Json::parse(R"({"name":1})"), context).Errors().size(), 1u);
  Result second = Populate(p, Json::parse(R"({"elo":"x"})"), context);
  EXPECT_EQ(second.error(), "elo: expected number");
  EXPECT_EQ(context.ErrorCount(), 2u);
}

}  // namespace
}  // namespace platform::serial
