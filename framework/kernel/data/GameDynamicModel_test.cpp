/*
 * Checks how the dynamic game model takes server replies and what its getters then answer. Most
 * tests push JSON text through Reply, which merges it into one model held for the whole test, so
 * later replies build on earlier ones. The assertions then read through the getters, or through
 * record pointers taken before a merge, to tell filling in place from replacement. The log
 * inherited from the base fixture shows which misses are reported and which stay silent.
 */
#include "framework/kernel/data/GameDynamicModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/data/DataTestSupport.h"
#include "framework/kernel/data/GameDataReply.h"
#include "framework/kernel/data/GameStaticModel.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
namespace serial = platform::serial;

class DynamicModelTest : public testing::DataTest {
 protected:
  // The ASSERT leaves only this helper: a reply that fails to read marks the test as failed, but
  // the test's next lines still run.
  void Reply(const std::string& dynamicData) {
    const serial::Result result = serial::PopulateText(*model, dynamicData);
    ASSERT_TRUE(result.ok()) << result.error();
  }
  // Copies the names out in selection order, so ElementsAre checks both the content and the order.
  std::vector<std::string> Names(const GameVariableSelection& selection) {
    std::vector<std::string> out;
    for (const GameVariableModel* v : selection) out.push_back(v->Name);
    return out;
  }

  // googletest builds a new fixture for each test, so no state passes from one test to the next.
  std::shared_ptr<GameDynamicModel> model = std::make_shared<GameDynamicModel>();
};

// The main character is counted though Characters() does not list it: an empty list still gives a
// count of 1. Clear drops that record too, so callers must expect a null main character
// afterwards.
TEST_F(DynamicModelTest, ANewModelHoldsOnlyAnEmptyMainCharacter) {
  EXPECT_TRUE(model->Characters().empty());
  EXPECT_EQ(model->GetCharacterCount(), 1);
  ASSERT_NE(model->GetMainCharacter(), nullptr);
  EXPECT_EQ(model->GetMainCharacter()->id, "");
  EXPECT_EQ(model->GetProgressLevel("anything"), -1);
  EXPECT_EQ(model->GetVariableLong("absent", 7), 7);
  // The two misses above answer -1 and the caller's default without a log line, unlike the
  // GetPlayer miss in the next test.
  EXPECT_TRUE(log.Lines().empty());
  model->Clear();
  EXPECT_EQ(model->GetMainCharacter(), nullptr);
  EXPECT_EQ(model->GetCharacterCount(), 0);
}

TEST_F(DynamicModelTest, TheLoginReplyFixtureFillsThePlayersState) {
  auto staticModel = std::make_shared<GameStaticModel<>>();
  GameDataReply reply(staticModel, model);
  const serial::Result result = serial::PopulateText(reply, Fixture("login_reply.json"));
  ASSERT_TRUE(result.ok()) << result.error();
  const IGameDynamicModel& face = *model;
  EXPECT_EQ(face.GetMainCharacter()->id, "hero-of-u-1001");
  EXPECT_THAT(face.Characters(), ElementsAre("pet-1"));
  // One listed character, pet-1, plus the main character makes 2.
  EXPECT_EQ(face.GetCharacterCount(), 2);
  EXPECT_EQ(face.GetPlayer("u-1001")->ownedItemsId, (std::vector<std::string>{"hat-1"}));
  EXPECT_EQ(face.GetItem("hat-1")->templateId, "hat");
  // The order is the one held by the model, not a sorted one: inv-2 stands before inv-1.
  EXPECT_THAT(face.Inventories(), ElementsAre("inv-2", "inv-1"));
  EXPECT_EQ(face.GetInventoryByTemplateId("backpack")->id, "inv-1");
  EXPECT_EQ(face.GetInventoryByTemplateId("nothing"), nullptr);
  EXPECT_EQ(face.GetProgressLevel("backpack"), 4);
  EXPECT_EQ(face.GetStatistic("levels_won")->int_value, 12);
  // 4102444800 is above 2147483647, so this also fails if the field shrinks to a signed 32-bit
  // integer.
  EXPECT_EQ(face.GetSale("sale-1")->end_time, 4102444800);
  EXPECT_EQ(face.GetIncrementalSale("inc-1")->by_purchase_multiplier, 2);
  EXPECT_EQ(face.GetPlayerChest("c-1")->templateId, "wooden");
  EXPECT_EQ(face.GetFreeChestsCount(), 0);
  EXPECT_EQ(face.GetBuilding("b1")->lastProductionTime, 4102444800);
  ASSERT_EQ(face.GetBuildingsArray().size(), 2u);
  EXPECT_EQ(face.GetBuildingsArray()[1]->id, "b2");
  EXPECT_EQ(model->friends->GetFriendByNick("amy")->Level, 7);
  EXPECT_EQ(face.GetVariableString("welcome_msg", "?"), "Hello");
  EXPECT_EQ(face.GetVariableLong("SHOW_INTERSTITIAL", 0), 1);
  EXPECT_DOUBLE_EQ(face.GetVariableDouble("min_interstitial_time", 0), 1234.5);
  EXPECT_EQ(face.GetVariableDateTime("season_end", DateTime()), DateTime::Make(2030, 6, 30, 18, 45));
  EXPECT_EQ(face.GetPlayer("nobody"), nullptr);  // with an error line, not a failure
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "The dynamic data holds no player nobody"));
}

TEST_F(DynamicModelTest, AMergeFillsHeldRecordsInPlaceByTheServersRule) {
  Reply(R"({"buildings": {"b1": {"id": "b1", "templateId": "farm", "level": 3, "storedResources": 50},
                          "b2": {"id": "b2", "templateId": "mill", "level": 1}}})");
  // Pointers taken before the second reply let the test tell an updated record from a new one.
  const auto held = model->GetBuilding("b1");
  const auto other = model->GetBuilding("b2");
  Reply(R"({"buildings": {"b1": {"level": 4, "templateId": null}}})");
  EXPECT_EQ(model->GetBuilding("b1"), held);  // the same object: holders see the change
  EXPECT_EQ(held->level, 4);
  EXPECT_EQ(held->templateId, "farm");  // a text left out or null keeps its value
  EXPECT_EQ(held->id, "b1");
  EXPECT_EQ(held->storedResources, 0);  // a number left out takes the record's default
  EXPECT_EQ(model->GetBuilding("b2"), other);
  EXPECT_EQ(other->level, 1);
  // A key not yet held is added after the held ones, and the reply leaves b1 and b2 in the map
  // though it names neither.
  Reply(R"({"buildings": {"b3": {"id": "b3"}}})");
  EXPECT_THAT(model->Buildings(), ElementsAre("b1", "b2", "b3"));
}

TEST_F(DynamicModelTest, MainCharacterSalesAndRecordsFollowTheirOwnRules) {
  const auto main = model->GetMainCharacter();
  Reply(R"({"main_player": {"id": "hero"}})");
  EXPECT_EQ(model->GetMainCharacter(), main);
  EXPECT_EQ(main->id, "hero");
  // The key MAIN_PLAYER inside characters reaches the same object as the main_player member, so a
  // pointer taken earlier sees hero2.
  Reply(R"({"characters": {"MAIN_PLAYER": {"id": "hero2"}}})");
  EXPECT_EQ(model->GetMainCharacter(), main);
  EXPECT_EQ(main->id, "hero2");

  Reply(R"({"sales": {"s1": {"id": "s1"}, "s2": {"id": "s2"}}})");
  // Sales are the contrast to buildings: s1 disappears because the second reply lacks it, and s2
  // comes back as a different object although its id is the same.
  const auto kept = model->GetSale("s2");
  Reply(R"({"sales": {"s2": {"id": "s2", "sale_description": "new"}}})");
  EXPECT_THAT(model->Sales(), ElementsAre("s2"));  // replaced whole
  EXPECT_EQ(model->GetSale("s1"), nullptr);
  EXPECT_NE(model->GetSale("s2"), kept);

  std::vector<int32_t> counts;
  platform::Connection s = model->friends->friendsCount.Subscribe([&](const int32_t& n) { counts.push_back(n); });
  Reply(R"({"friends": {"friendsCount": 3}})");
  EXPECT_EQ(model->friends->friendsCount.Value(), 3);
  // The leading 0 is the value at the time of subscribing, delivered at once; the 3 comes from the
  // reply.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 3}));  // the held record took the new values

  // With its own main_player_id in the reply, that id shows up in Characters(), whereas a new
  // model lists nothing for its main character.
  Reply(R"({"main_player_id": "MAIN_PLAYER-u7", "main_player": {"id": "u7-hero"}})");
  EXPECT_EQ(model->GetMainCharacter()->id, "u7-hero");
  EXPECT_THAT(model->Characters(), ElementsAre("MAIN_PLAYER-u7"));
}

// The number 5 cannot fill the text templateId of b. Item a, read before it, stays; c, after it,
// is never reached. The error gives the path to the failing field.
TEST_F(DynamicModelTest, ARecordThatDoesNotReadStopsTheMergeThere) {
  const serial::Result result = serial::PopulateText(
      *model, R"({"items": {"a": {"id": "a"}, "b": {"templateId": 5}, "c": {"id": "c"}}, "quests": {"q": {"id": "q"}}})");
  EXPECT_FALSE(result.ok());
  EXPECT_THAT(result.error(), ::testing::HasSubstr("items.b.templateId"));
  EXPECT_THAT(model->Items(), ElementsAre("a"));
  EXPECT_THAT(model->Quests(), ElementsAre("q"));  // other members still fill
}

TEST_F(DynamicModelTest, SettersRemoversCountsAndVariablesByPrefix) {
  IGameDynamicModel& face = *model;
  auto quest = std::make_shared<QuestDynamicModel>();
  face.SetQuest("q1", quest);
  face.SetStatistic("s1", std::make_shared<StatisticsDynamicModel>());
  face.SetPlayerChest("c1", std::make_shared<ChestDynamicModel>());
  EXPECT_EQ(face.GetQuest("q1"), quest);
  EXPECT_EQ(face.GetQuestsCount(), 1);
  face.RemoveQuest("q1");
  face.RemoveQuest("q1");  // nothing happens the second time
  EXPECT_EQ(face.GetQuestsCount(), 0);
  // The record's id is still empty under the key s1: the setter files a record under the key
  // without writing the key into it.
  EXPECT_EQ(face.GetSerializedStatisticsData(), R"({"s1":{"id":"","int_value":0,"string_value":"","float_value":0.0}})");

  Reply(R"({"gameVariables": {"ad_a": {"name": "ad_a", "type": "long", "value": "1"},
                              "menu": {"name": "menu", "type": "string", "value": "m"},
                              "ad_b": {"name": "ad_b", "type": "long", "value": "2"}}})");
  EXPECT_THAT(Names(face.GetVariablesStartingWith("ad_")), ElementsAre("ad_a", "ad_b"));
  // An empty prefix matches every variable, in the order of the reply; on a model without
  // variables it gives an empty selection.
  EXPECT_THAT(Names(face.GetVariablesStartingWith("")), ElementsAre("ad_a", "menu", "ad_b"));
  EXPECT_THAT(Names(GameDynamicModel().GetVariablesStartingWith("")), ElementsAre());
}

}  // namespace
}  // namespace framework
