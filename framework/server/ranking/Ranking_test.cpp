// Leaderboards by id: what a reply stores, when a ranking goes stale, and how a score
// text reads.
#include "framework/server/ranking/RankingController.h"

#include <gtest/gtest.h>

#include "framework/server/session/UserSession.h"
#include "framework/server/testing/CatalogueServer.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/text/Culture.h"

namespace framework {
namespace {

using platform::serial::Json;
using Controller = RankingController<RankingModel>;

// Wraps boards in the shape of a reply: "rankingData" holds "rankings", which maps each id to its
// board.
Json Rankings(const Json& byId) { return Json{{"rankingData", {{"rankings", byId}}}}; }

// A board with a single row. The score is passed as text so that reading it goes through
// ParseScore.
Json Board(const char* nick, const char* score) {
  return Json{{"ranking", Json::array({{{"id_user", "u1"}, {"nick", nick}, {"ranking_score", score}}})},
              {"position", 1},
              {"score", 10}};
}

// Adds default settings and a controller over RankingModel to the server fixture, so a test can
// drive the whole path from a server reply to the stored ranking.
class Ranking : public testing::ServerFixture {
 protected:
  Ranking() {
    extraInstallers = [](platform::di::Container& c) {
      c.Bind<RankingSettings>().FromInstance(std::make_shared<RankingSettings>());
      c.BindInterfacesAndSelfTo<Controller>().AsSingle().NonLazy();
    };
  }

  Controller& Rankings_() { return *Container().Resolve<Controller>(); }

  // Refreshes against a server that answers `reply`; answers "ok" or "error".
  std::string Refresh(const Json& reply) {
    // The handler holds its own copy of `reply`, since it stays with the server after this
    // function returns.
    server.AddCommand(
        "User/RefreshRanking",
        [reply](const testing::ServerRequest&, testing::ReferenceServer&) { return testing::ServerReply::Ok(reply); },
        true);
    std::string outcome;
    // The id has no effect on the request; what gets stored depends on the reply alone. The
    // callbacks write to the local `outcome`, so the engine is stepped here until one of them has
    // run.
    Rankings_().RefreshRanking("ignored", [&] { outcome = "ok"; }, [&] { outcome = "error"; });
    EXPECT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    return outcome;
  }
};

TEST_F(Ranking, ARankingNeverReceivedIsNoneAndExpired) {
  EXPECT_EQ(Rankings_().GetRanking("weekly"), nullptr);
  EXPECT_TRUE(Rankings_().IsRankingExpired("weekly"));
}

// The ranking is looked up inside the success callback, which proves that the controller was
// filled before the callback ran. The error callback is null, which RefreshRanking allows.
TEST_F(Ranking, TheReferenceReplyFillsTheControllerBeforeTheCallback) {
  testing::CatalogueServer catalogue(server);
  Settings().SetSession(server.OpenSession());
  const IRankingModel* seen = nullptr;
  bool done = false;
  Rankings_().RefreshRanking("weekly", [&] { seen = Rankings_().GetRanking("weekly"); done = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return done; }));
  ASSERT_NE(seen, nullptr);
  ASSERT_EQ(seen->GetRankingCount(), 2);
  EXPECT_EQ(seen->GetRankingItem(0)->Id(), "u1");
  EXPECT_EQ(seen->GetRankingItem(0)->score, 1234.5);
  EXPECT_EQ(seen->GetRankingItem(2), nullptr);
  double total = 0;
  // The range-for runs over the interface itself, through the begin and end that IRankingModel
  // builds on Items.
  for (const RankingItemModel& row : *seen) total += row.score;
  // Exact comparison works because 1234.5, 980 and their sum are all exact in a double.
  EXPECT_EQ(total, 1234.5 + 980);
  EXPECT_FALSE(Rankings_().IsRankingExpired("weekly"));
}

// Both boards are stamped at the first refresh and only B again 1000 s later. After 900 s more, A
// is 1900 s old and past the default 1800 s, while B is 900 s old and still fresh.
TEST_F(Ranking, ReceivingBOnlyKeepsAWithItsStampAndReplacesB) {
  Settings().SetSession(server.OpenSession());
  ASSERT_EQ(Refresh(Rankings({{"A", Board("Ann#1", "5")}, {"B", Board("Bo#2", "6")}})), "ok");
  const IRankingModel* a = Rankings_().GetRanking("A");
  engine.Frame(1000);
  ASSERT_EQ(Refresh(Rankings({{"B", Board("Cy#3", "7")}})), "ok");
  // The same pointer shows that A's model was kept, not rebuilt with equal content.
  EXPECT_EQ(Rankings_().GetRanking("A"), a);
  EXPECT_EQ(Rankings_().GetRanking("A")->GetRankingItem(0)->nick, "Ann#1");
  EXPECT_EQ(Rankings_().GetRanking("B")->GetRankingItem(0)->nick, "Cy#3");
  engine.Frame(900);  // A was stamped 1900 s ago, B 900 s ago
  EXPECT_TRUE(Rankings_().IsRankingExpired("A"));
  EXPECT_FALSE(Rankings_().IsRankingExpired("B"));
}

// The controller is filled by the "rankingData" member of a reply, not by the refresh call as
// such, so a registration reply that carries it stores rankings as well. This test sets no session
// first; the reply brings one.
TEST_F(Ranking, ARegisterReplyFillsTheControllerToo) {
  server.AddCommand("User/Register", [](const testing::ServerRequest&, testing::ReferenceServer& s) {
    Json reply = Rankings({{"A", Board("Ann#1", "5")}});
    reply["session"] = s.OpenSession();
    return testing::ServerReply::Ok(reply);
  });
  auto call = Create<CallUserRegister>();
  ASSERT_NE(call, nullptr);
  call->Call(nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return call->HasEnded(); }));
  ASSERT_NE(Rankings_().GetRanking("A"), nullptr);
  EXPECT_EQ(Rankings_().GetRanking("A")->GetRankingItem(0)->score, 5);
  EXPECT_FALSE(Rankings_().IsRankingExpired("A"));
}

// The second reply holds a different nick, so finding "Ann#1" afterwards proves that nothing from
// the refused refresh was stored.
TEST_F(Ranking, AFailedRefreshCallsTheErrorCallbackAndKeepsWhatWasStored) {
  Settings().SetSession(server.OpenSession());
  ASSERT_EQ(Refresh(Rankings({{"A", Board("Ann#1", "5")}})), "ok");
  server.AddFault("User/RefreshRanking", testing::Fault::Refuse(ErrorCodes::BadParameters));
  EXPECT_EQ(Refresh(Rankings({{"A", Board("Bo#2", "9")}})), "error");
  EXPECT_EQ(Rankings_().GetRanking("A")->GetRankingItem(0)->nick, "Ann#1");
}

// German writes a decimal comma, so a parser that followed the culture could misread "1234.5". The
// same text must give the same number under both cultures.
TEST_F(Ranking, TheSameReplyReadsTheSameUnderACommaDecimalCulture) {
  Settings().SetSession(server.OpenSession());
  for (const char* culture : {"", "de-DE"}) {
    SCOPED_TRACE(culture);
    ASSERT_TRUE(platform::Culture::SetCurrent(culture));
    ASSERT_EQ(Refresh(Rankings({{"A", Board("Ann#1", "1234.5")}})), "ok");
    EXPECT_EQ(Rankings_().GetRanking("A")->GetRankingItem(0)->score, 1234.5);
  }
  // Restored so that later tests do not run under the German culture.
  platform::Culture::SetCurrent("");
}

// On the fixed clock, from a stamp at a known instant: fresh until exactly the duration.
class RankingExpiry : public platform::testing::EngineTest {};

TEST_F(RankingExpiry, ARankingExpiresAtExactlyItsDurationOfRealTimeBackgroundIncluded) {
  Controller controller(std::make_shared<JsonSystem>(), std::make_shared<RankingSettings>(), nullptr);
  ASSERT_EQ(platform::Time::RealtimeSinceStartup(), 0.0);
  controller.SetRankings({{"A", std::make_shared<RankingModel>()}});
  EXPECT_FALSE(controller.IsRankingExpired("A"));
  engine.Frame(1799.5f);  // one long frame: the app was in the background
  EXPECT_FALSE(controller.IsRankingExpired("A"));
  engine.Frame(0.5f);
  EXPECT_TRUE(controller.IsRankingExpired("A"));
}

// Blanks around the number and an exponent are accepted. A comma, trailing letters, a hexadecimal
// prefix and non-finite values give 0 rather than the part that could be read, so "1,5" is not 1.
TEST(RankingScore, ATextReadsAsAnInvariantNumberOrZero) {
  const std::vector<std::pair<const char*, double>> cases = {
      {"1234.5", 1234.5}, {"980", 980}, {" 7 ", 7},       {"-3.25", -3.25}, {"1e3", 1000},
      {"", 0},            {"abc", 0},   {"12abc", 0},     {"1,5", 0},       {"1.234,5", 0},
      {"nan", 0},         {"inf", 0},   {"0x10", 0},
  };
  for (const auto& [text, score] : cases) {
    RankingItemModel row;
    // Starts from a value that no case expects, so a result of 0 proves that the score was
    // overwritten.
    row.score = 99;
    row.RankingScore(text);
    EXPECT_EQ(row.score, score) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace framework
