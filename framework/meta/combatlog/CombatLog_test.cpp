// The combat log: entries over their records, the three filters, and the refresh call
// against the reference server, which answers a session only its own user's log.
#include "framework/meta/combatlog/CombatLogSystem.h"

#include <gtest/gtest.h>

#include "framework/meta/combatlog/DiCombatLogInstaller.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/testing/ServerFixture.h"

namespace framework {
namespace {

using platform::serial::Json;

// Supplies the tests with a player and the combat log's own bindings, so entries, filters and the
// refresh call run through a real container.
class CombatLog : public testing::ServerFixture {
 protected:
  // The lambda only runs when the container is set up. It binds the fixture's own player object,
  // so a later change of player->id_user in a test shows in the next call.
  CombatLog() {
    player->id_user = "u1";
    extraInstallers = [this](platform::di::Container& c) {
      c.Bind<UserModel>().FromInstance(player);
      installer.InstallBindings(c);
    };
  }

  // Registers an entry made by the factory over a record of these facts.
  void Add(const std::string& id, const std::string& context, bool victory, bool defense) {
    // The record gets the same id the entry is registered under, so the ids that Found reads off
    // the entries can be compared with the ones passed in here.
    auto data = std::make_shared<CombatLogEntryDynamicModel>();
    data->id = id;
    data->context = context;
    data->isVictory = victory;
    data->isDefense = defense;
    auto entry = Container().Resolve<CombatLogEntryFactory>()->Create();
    entry->AssociateWith(data);
    Entries().Register(id, entry);
  }
  IWarehouse<ICombatLogEntry>& Entries() { return *Container().Resolve<IWarehouse<ICombatLogEntry>>(); }
  ICombatLogSystem& System() { return *Container().Resolve<ICombatLogSystem>(); }

  // Ids are kept in the order the selection yields them, so the comparisons below check order as
  // well as content.
  std::vector<std::string> Found(const std::string& context, EVictoryFilter victory, ETypeFilter type) {
    std::vector<std::string> ids;
    for (const auto& entry : System().FindEntries(context, victory, type)) ids.push_back(entry->Id());
    return ids;
  }

  // Refreshes and answers what the callback said.
  std::optional<bool> Refresh() {
    // Starts empty so that waiting can tell no answer yet from an answer of false. If none comes,
    // the empty optional equals neither true nor false and the caller's check fails too.
    std::optional<bool> answer;
    System().RefreshData([&](bool ok) { answer = ok; });
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    return answer;
  }

  std::shared_ptr<UserModel> player = std::make_shared<UserModel>();
  DiCombatLogInstaller& installer = Make("CombatLog").AddComponent<DiCombatLogInstaller>();
};

TEST_F(CombatLog, FindEntriesPassesOnlyWhatAllThreeFiltersLet) {
  // Each id spells out its record's outcome, type and context, so the expected lists below can be
  // checked by eye. There are two wins and three defeats, two attacks and three defenses.
  Add("won-attack-arena", "arena", true, false);
  Add("lost-defense-arena", "arena", false, true);
  Add("lost-defense-raid", "raid", false, true);
  Add("won-defense-raid", "raid", true, true);
  Add("lost-attack-raid", "raid", false, false);
  struct Case {
    std::string context;
    EVictoryFilter victory;
    ETypeFilter type;
    std::vector<std::string> ids;
  };
  // None lets both values of a filter through. Defeat with Defense drops won-defense-raid for its
  // outcome and lost-attack-raid for its type, which leaves two ids. Arena, Victory and Defense
  // each match some entry but no entry matches all three, so that list is empty.
  const std::vector<Case> cases = {
      {"", EVictoryFilter::None, ETypeFilter::None,
       {"won-attack-arena", "lost-defense-arena", "lost-defense-raid", "won-defense-raid", "lost-attack-raid"}},
      {"", EVictoryFilter::Defeat, ETypeFilter::Defense, {"lost-defense-arena", "lost-defense-raid"}},
      {"raid", EVictoryFilter::None, ETypeFilter::None, {"lost-defense-raid", "won-defense-raid", "lost-attack-raid"}},
      {"raid", EVictoryFilter::Victory, ETypeFilter::None, {"won-defense-raid"}},
      {"", EVictoryFilter::None, ETypeFilter::Attack, {"won-attack-arena", "lost-attack-raid"}},
      {"arena", EVictoryFilter::Victory, ETypeFilter::Defense, {}},
      {"nowhere", EVictoryFilter::None, ETypeFilter::None, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Found(c.context, c.victory, c.type), c.ids)
        << "context '" << c.context << "' victory " << int(c.victory) << " type " << int(c.type);

  // The selection is read while it is walked: an entry registered later shows.
  auto selection = System().FindEntries("", EVictoryFilter::Defeat, ETypeFilter::Defense);
  // Registered after FindEntries returned but before the loop starts, so the two earlier matches
  // become three.
  Add("lost-defense-late", "arena", false, true);
  size_t count = 0;
  for (const auto& entry : selection) count += entry != nullptr;
  EXPECT_EQ(count, 3u);
}

TEST_F(CombatLog, AnEntryReadsItsRecordAndAnswersSafelyForWhatItLacks) {
  auto data = std::make_shared<CombatLogEntryDynamicModel>();
  // The record is filled from JSON text, so this also checks the field names the record is read
  // by.
  ASSERT_TRUE(platform::serial::PopulateText(*data, R"({"id":"f1","time":1700000000,"opponentNick":"Ann","isVictory":false,
      "isDefense":true,"opponentClanVisuals":{"flag":"red","badge":"star"},"resourceDeltas":{"coins":-20},
      "itemDeltas":{"sword":1}})")
                  .ok());
  CombatLogEntry entry;
  entry.AssociateWith(data);
  EXPECT_EQ(entry.Id(), "f1");
  EXPECT_EQ(entry.Time(), 1700000000);
  // Defeat and attack are not in the text. They are the opposites of isVictory and isDefense.
  EXPECT_TRUE(entry.IsDefeat());
  EXPECT_FALSE(entry.IsAttack());
  // The names come back in the order of the text, flag before badge, not sorted.
  EXPECT_EQ(entry.OpponentClanVisualElements(), (std::vector<std::string>{"flag", "badge"}));
  EXPECT_EQ(entry.ResourceIds(), std::vector<std::string>{"coins"});
  EXPECT_EQ(entry.GetResourceDelta("coins"), -20);
  // An id without a delta answers 0, so callers need not check for it first.
  EXPECT_EQ(entry.GetResourceDelta("gems"), 0);
  EXPECT_EQ(entry.GetItemDelta("sword"), 1);
  EXPECT_EQ(entry.GetItemDelta("shield"), 0);
  EXPECT_EQ(entry.GetOpponentClanVisual("badge"), "star");
  // Cleared so that the warning found below can only come from the banner lookup.
  log.Clear();
  EXPECT_EQ(entry.GetOpponentClanVisual("banner"), "");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "No visual element banner found in combat log entry f1 for the opponents clan."));
}

TEST_F(CombatLog, TheRefreshSendsTheSessionWithTheUserAndTimeAndOnlyItsOwnUserIsAnswered) {
  // Fixes the server time before the call so that the sent time can be compared exactly.
  Container().Resolve<ServerTimeController>()->SetReferenceTime(1'750'000'000);
  Settings().SetSession(server.OpenSession("u1"));
  EXPECT_EQ(Refresh(), true);
  // Copied, because later calls add to the server's request list.
  const Json sent = server.Requests().back().parameters;
  EXPECT_EQ(server.Requests().back().command, "CombatLog/RefreshData");
  EXPECT_EQ(sent["id_user"], "u1");
  EXPECT_EQ(sent["time"], 1'750'000'000);
  EXPECT_EQ(sent["session"], Settings().session());

  // Someone else's log with this session, and no session at all: refused, registry kept.
  Add("kept", "arena", true, false);
  // The session still belongs to u1, so only the user id is wrong in this call.
  player->id_user = "u2";
  EXPECT_EQ(Refresh(), false);
  Settings().SetSession("");
  // The id is put back so that the session alone is at fault this time.
  player->id_user = "u1";
  EXPECT_EQ(Refresh(), false);
  // The entry was added after the refresh that succeeded, so finding it here shows that neither
  // refused call emptied the registry.
  EXPECT_NE(Entries().Find("kept"), nullptr);

  // Without a callback the call still goes.
  Settings().SetSession(server.OpenSession("u1"));
  // Earlier refreshes used the same command, so the test waits for the count to rise above this
  // one. Without a callback the request itself is the only sign.
  const size_t before = server.RequestCount("CombatLog/RefreshData");
  System().RefreshData(nullptr);
  EXPECT_TRUE(StepUntil([&] { return server.RequestCount("CombatLog/RefreshData") > before; }));
}

}  // namespace
}  // namespace framework
