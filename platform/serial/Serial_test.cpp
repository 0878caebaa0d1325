// Population of existing objects: the rules of "One description per record", on a record
// shaped like the player record of the game.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace game_test {

enum class eBooster { MAGNET, COMPASS, HOURGLASS, SPEED_BOOST, LEVEL_UP };
PLATFORM_SERIAL_ENUM_NAMES(eBooster, MAGNET, COMPASS, HOURGLASS, SPEED_BOOST, LEVEL_UP)

}  // namespace game_test

namespace platform::serial {
namespace {

using game_test::eBooster;

struct ExpressRailwayData {
  int Level = 1;
  int Progress = 0;
  long long NextResetTicks = 0;
  long long HourglassInfiniteEndTicks = 0;
  long long SpeedInfiniteEndTicks = 0;
  long long CoinsX2EndTicks = 0;
  static void Describe(Fields<ExpressRailwayData>& f) {
    f("Level", &ExpressRailwayData::Level);
    f("Progress", &ExpressRailwayData::Progress);
    f("NextResetTicks", &ExpressRailwayData::NextResetTicks);
    f("HourglassInfiniteEndTicks", &ExpressRailwayData::HourglassInfiniteEndTicks);
    f("SpeedInfiniteEndTicks", &ExpressRailwayData::SpeedInfiniteEndTicks);
    f("CoinsX2EndTicks", &ExpressRailwayData::CoinsX2EndTicks);
  }
};

struct StarRewardData {
  int Level = 1;
  int Progress = 0;
  long long LastResetTicks = 0;
  static void Describe(Fields<StarRewardData>& f) {
    f("Level", &StarRewardData::Level);
    f("Progress", &StarRewardData::Progress);
    f("LastResetTicks", &StarRewardData::LastResetTicks);
  }
};

struct PlayerModel {
  PlayerModel() {
    for (int k = 0; k <= static_cast<int>(eBooster::LEVEL_UP); ++k) BoostersInventory[static_cast<eBooster>(k)] = 3;
  }
  int CurrentLevel = 1;
  int Coins = 2000;
  int InitialLevel = 1;
  int InitialSpeed = 1;
  int InitialPower = 1;
  int CurrentWinStreak = 0;
  int Lives = 5;
  long long NextLifeTimeTicks = 0;
  long long InfiniteLivesEndTicks = 0;
  bool HourglassInfinite = false;
  bool SpeedInfinite = false;
  bool CoinsX2Active = false;
  bool HasNoAds = false;
  std::map<eBooster, int> BoostersInventory;
  std::vector<eBooster> PreGameSelectedBoosters;
  ExpressRailwayData ExpressRailway;
  StarRewardData StarRewards;
  int PendingCoins = 0;
  int PendingExpressRailwayItems = 0;
  int PendingStars = 0;
  int CurrentExpressRailwayCounter = 0;

  static void Describe(Fields<PlayerModel>& f) {
    f("CurrentLevel", &PlayerModel::CurrentLevel);
    f("Coins", &PlayerModel::Coins);
    f("InitialLevel", &PlayerModel::InitialLevel);
    f("InitialSpeed", &PlayerModel::InitialSpeed);
    f("InitialPower", &PlayerModel::InitialPower);
    f("CurrentWinStreak", &PlayerModel::CurrentWinStreak);
    f("Lives", &PlayerModel::Lives);
    f("NextLifeTimeTicks", &PlayerModel::NextLifeTimeTicks);
    f("InfiniteLivesEndTicks", &PlayerModel::InfiniteLivesEndTicks);
    f("HourglassInfinite", &PlayerModel::HourglassInfinite);
    f("SpeedInfinite", &PlayerModel::SpeedInfinite);
    f("CoinsX2Active", &PlayerModel::CoinsX2Active);
    f("HasNoAds", &PlayerModel::HasNoAds);
    f("BoostersInventory", &PlayerModel::BoostersInventory);
    f("PreGameSelectedBoosters", &PlayerModel::PreGameSelectedBoosters, NotSaved);
    f("ExpressRailway", &PlayerModel::ExpressRailway);
    f("StarRewards", &PlayerModel::StarRewards);
    f("PendingCoins", &PlayerModel::PendingCoins, NotSaved);
    f("PendingExpressRailwayItems", &PlayerModel::PendingExpressRailwayItems, NotSaved);
    f("PendingStars", &PlayerModel::PendingStars, NotSaved);
    f("CurrentExpressRailwayCounter", &PlayerModel::CurrentExpressRailwayCounter);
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
    f("nick", &Profile::Nick, KeepWhenNull);
    f("list", &Profile::List);
    f("boosters", &Profile::Boosters);
    f("main", &Profile::Main);
    f("rating", &Profile::Rating);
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
  Result r = Populate(p, Json::parse(R"({"unknown":{"deep":[1,2]},"name":"Bo","Name":"case matters"})"));
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(p.Name, "Bo");
}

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
  omit.SetOmitNullMembers(true);
  EXPECT_EQ(Write(Rec{}, omit).dump(), "{}");
}

TEST(Populate, AliasIsAcceptedOnReading) {
  Profile p;
  ASSERT_TRUE(Populate(p, Json::parse(R"({"rating_elo":1500})")).ok());
  EXPECT_EQ(p.Elo, 1500);
  EXPECT_EQ(Write(p).count("rating_elo"), 0u);
  EXPECT_EQ(Write(p)["elo"], 1500);
}

TEST(Populate, WrongTypesAreReportedWithPathsWhileOtherFieldsFill) {
  PlayerModel m;
  Result r = Populate(m, Json::parse(R"({
    "CurrentLevel": "seven",
    "Coins": 1234,
    "BoostersInventory": {"MAGNET": "lots", "COMPASS": 9, "NOT_A_BOOSTER": 1},
    "ExpressRailway": {"Level": 2.5, "Progress": 4},
    "StarRewards": [],
    "HasNoAds": 1,
    "Lives": 4
  })"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Errors().size(), 6u) << r.error();
  const std::string e = r.error();
  EXPECT_NE(e.find("CurrentLevel: expected number"), std::string::npos) << e;
  EXPECT_NE(e.find("BoostersInventory.MAGNET: expected number"), std::string::npos) << e;
  EXPECT_NE(e.find("BoostersInventory.NOT_A_BOOSTER: unknown name 'NOT_A_BOOSTER'"), std::string::npos) << e;
  EXPECT_NE(e.find("ExpressRailway.Level: expected integer"), std::string::npos) << e;
  EXPECT_NE(e.find("StarRewards: expected object"), std::string::npos) << e;
  EXPECT_NE(e.find("HasNoAds: expected boolean"), std::string::npos) << e;
  // The fields that fit were filled; those that did not kept their values.
  EXPECT_EQ(m.CurrentLevel, 1);
  EXPECT_EQ(m.Coins, 1234);
  EXPECT_EQ(m.Lives, 4);
  EXPECT_EQ(m.BoostersInventory.at(eBooster::MAGNET), 3);
  EXPECT_EQ(m.BoostersInventory.at(eBooster::COMPASS), 9);
  EXPECT_EQ(m.ExpressRailway.Level, 1);
  EXPECT_EQ(m.ExpressRailway.Progress, 4);
  EXPECT_FALSE(m.HasNoAds);
}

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
  PlayerModel m;
  m.Coins = 42;
  const std::string text = "{\n  \"Coins\": 5000,\n  \"Lives\": 2,\n  \"CurrentLevel\" 3\n}";
  Result r = PopulateText(m, text);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("line 4"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("column"), std::string::npos) << r.error();
  EXPECT_EQ(m.Coins, 42);
  EXPECT_EQ(m.Lives, 5);

  Result truncated = PopulateText(m, R"({"Coins": 5000, "Lives": )");
  EXPECT_FALSE(truncated.ok());
  EXPECT_EQ(m.Coins, 42);
  EXPECT_FALSE(PopulateText(m, "").ok());
  EXPECT_FALSE(PopulateText(m, R"({"Coins": 1} trailing)").ok());
  EXPECT_EQ(m.Coins, 42);
}

TEST(Populate, TopLevelOfTheWrongTypeIsAnError) {
  PlayerModel m;
  Result r = PopulateText(m, "[1,2]");
  EXPECT_EQ(r.error(), "expected object");
  EXPECT_EQ(PopulateText(m, "null").error(), "expected object");
}

TEST(Populate, PlayerRecordIsWrittenInDeclarationOrderWithoutUnsavedFields) {
  PlayerModel m;
  m.PendingCoins = 77;
  m.PreGameSelectedBoosters = {eBooster::MAGNET};
  Json j = Write(m);
  std::vector<std::string> keys;
  for (const auto& [key, value] : Members(j)) keys.push_back(key);
  const std::vector<std::string> expected = {"CurrentLevel",      "Coins",           "InitialLevel",
                                             "InitialSpeed",      "InitialPower",    "CurrentWinStreak",
                                             "Lives",             "NextLifeTimeTicks", "InfiniteLivesEndTicks",
                                             "HourglassInfinite", "SpeedInfinite",   "CoinsX2Active",
                                             "HasNoAds",          "BoostersInventory", "ExpressRailway",
                                             "StarRewards",       "CurrentExpressRailwayCounter"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["BoostersInventory"].dump(),
            R"({"MAGNET":3,"COMPASS":3,"HOURGLASS":3,"SPEED_BOOST":3,"LEVEL_UP":3})");
  EXPECT_EQ(j["ExpressRailway"].dump(),
            R"({"Level":1,"Progress":0,"NextResetTicks":0,"HourglassInfiniteEndTicks":0,"SpeedInfiniteEndTicks":0,"CoinsX2EndTicks":0})");
}

TEST(Populate, NotSavedFieldsAreNotPopulated) {
  PlayerModel m;
  ASSERT_TRUE(PopulateText(m, R"({"PendingCoins": 500, "PreGameSelectedBoosters": [1]})").ok());
  EXPECT_EQ(m.PendingCoins, 0);
  EXPECT_TRUE(m.PreGameSelectedBoosters.empty());
}

TEST(Populate, PlayerRecordRoundTrips) {
  PlayerModel m;
  m.CurrentLevel = 7;
  m.Coins = 123456;
  m.NextLifeTimeTicks = 638400000000000000LL;
  m.InfiniteLivesEndTicks = -1;
  m.SpeedInfinite = true;
  m.BoostersInventory[eBooster::COMPASS] = 0;
  m.ExpressRailway.Progress = 17;
  m.ExpressRailway.CoinsX2EndTicks = 9007199254740993LL;  // not representable as a double
  m.StarRewards.Level = 4;
  m.CurrentExpressRailwayCounter = 2;
  m.PendingStars = 3;

  const std::string text = WriteText(m);
  PlayerModel back;
  Result r = PopulateText(back, text);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(WriteText(back), text);
  EXPECT_EQ(back.ExpressRailway.CoinsX2EndTicks, 9007199254740993LL);
  EXPECT_EQ(back.PendingStars, 0);
  EXPECT_EQ(back.BoostersInventory.at(eBooster::COMPASS), 0);

  // A kind missing from the saved text keeps the new record's default of 3.
  m.BoostersInventory.erase(eBooster::LEVEL_UP);
  PlayerModel fresh;
  ASSERT_TRUE(PopulateText(fresh, WriteText(m)).ok());
  EXPECT_EQ(fresh.BoostersInventory.at(eBooster::LEVEL_UP), 3);
}

TEST(Populate, ReadingAcceptsEnumNumbersAsMapKeys) {
  PlayerModel m;
  ASSERT_TRUE(PopulateText(m, R"({"BoostersInventory": {"1": 11, "LEVEL_UP": 12}})").ok());
  EXPECT_EQ(m.BoostersInventory.at(eBooster::COMPASS), 11);
  EXPECT_EQ(m.BoostersInventory.at(eBooster::LEVEL_UP), 12);
  Result r = PopulateText(m, R"({"BoostersInventory": {"magnet": 1}})");
  EXPECT_EQ(r.error(), "BoostersInventory.magnet: unknown name 'magnet'");  // names are case-sensitive
}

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

class TemplateContext : public ReadContext {
 public:
  std::string Resolve(const std::string& path) const { return "object at " + path; }
};

}  // namespace

template <>
struct Converter<ObjectRef> {
  static void Write(const ObjectRef& value, Json& out, WriteContext&) { out = value.Resolved; }
  static void Read(const Json& in, ObjectRef& value, ReadContext& context) {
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

struct Settings {
  ObjectRef Target;
  float Speed = 1;
  static void Describe(Fields<Settings>& f) {
    f("target", &Settings::Target);
    f("speed", &Settings::Speed);
  }
};

TEST(Populate, DerivedReadContextReachesConverters) {
  Settings s;
  TemplateContext context;
  Result r = Populate(s, Json::parse(R"({"target":"Root/Child","speed":2.5})"), context);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(s.Target.Resolved, "object at Root/Child");
  EXPECT_FLOAT_EQ(s.Speed, 2.5f);

  Settings plain;
  EXPECT_EQ(Populate(plain, Json::parse(R"({"target":"Root"})")).error(), "target: references need a template context");
}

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
