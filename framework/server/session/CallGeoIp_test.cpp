// The geo-IP lookup against the reference server's page: first start, cached start, and
// the replies and caches it cannot read.
#include "framework/server/session/CallGeoIp.h"

#include <gtest/gtest.h>

#include "framework/kernel/data/AnalyticsEvents.h"
#include "framework/server/testing/ServerFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

using testing::Fault;
using testing::ReferenceGame;

class GeoIpTest : public testing::ServerFixture {};

TEST_F(GeoIpTest, EachStartEndsInOneAnswerAndCachesOnlyAReadableReply) {
  struct Row {
    const char* name;
    const char* cache;  // null: none
    std::optional<Fault> fault;
    const char* answer;       // "ok FR", "fail"
    const char* cacheAfter;   // the stored reply after the lookup
    size_t lookups;
  };
  const std::string fresh = R"({"country":"FR"})";
  const Row rows[] = {
      {"first start", nullptr, std::nullopt, "ok FR", R"({"country":"FR"})", 1},
      {"cached start: answers from the cache, refreshes it", R"({"country":"PT"})", std::nullopt, "ok PT",
       R"({"country":"FR"})", 1},
      {"a cache that is not JSON", "{not json", std::nullopt, "ok FR", R"({"country":"FR"})", 1},
      {"status 500", nullptr, Fault::Status(500), "fail", "-", 1},
      {"a reply that is not JSON", nullptr, Fault::Junk(), "fail", "-", 1},
      {"cached start, the refresh fails", R"({"country":"PT"})", Fault::Status(500), "ok PT", R"({"country":"PT"})", 1},
  };
  Game().SetCountry("FR");
  Build();
  auto geoIp = Container().Resolve<ICallGeoIp>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::IPreferences& prefs = platform::Preferences::Current();
    prefs.DeleteAll();
    if (row.cache) prefs.SetString(CallGeoIp::GEOIP_DATA_KEY, row.cache);
    server.ClearRequests();
    server.ClearFaults();
    if (row.fault) server.AddFault(ReferenceGame::GEOIP_PATH, *row.fault);
    const size_t errorsBefore = Analytics().EventsOf<ErrorEvent>().size();
    std::vector<std::string> answers;
    geoIp->Localize([&](const GeoIpResult& result) { answers.push_back("ok " + result.country); },
                    [&] { answers.push_back("fail"); });
    ASSERT_TRUE(StepUntil([&] { return server.PageRequestCount(ReferenceGame::GEOIP_PATH) == row.lookups; }));
    // The reply's way back takes real time (longer on a loaded machine): wait for the answer
    // and the stored reply, then a few frames more for anything answered twice.
    StepUntil([&] {
      return !answers.empty() && prefs.GetString(CallGeoIp::GEOIP_DATA_KEY, CallGeoIp::NO_CACHE) == row.cacheAfter;
    });
    Step(30);
    EXPECT_EQ(answers, std::vector<std::string>{row.answer});
    EXPECT_EQ(prefs.GetString(CallGeoIp::GEOIP_DATA_KEY, CallGeoIp::NO_CACHE), row.cacheAfter);
    ASSERT_TRUE(geoIp->geoData());
    if (std::string(row.answer) == "fail") {
      EXPECT_EQ(geoIp->geoData()->country, "") << "a failed lookup leaves an empty record: registration goes on";
    }
    const size_t geoFailures = Analytics().EventsOf<ErrorEvent>().size() - errorsBefore;
    EXPECT_EQ(geoFailures, std::string(row.name) == "a reply that is not JSON" ? 1u : 0u);
  }
  // The access token reached the server, never the log.
  EXPECT_EQ(server.PageRequests().back().query.at("q"), Game().GeoIpToken());
  EXPECT_EQ(LogText().find(Game().GeoIpToken()), std::string::npos);
}

TEST(GeoIpSettingsTest, TheTokenIsTwentyLettersAndDigits) {
  EXPECT_TRUE(GeoIpSettings::IsWellFormedToken("CCX0L2spq7jzS2WlY4U9"));
  for (const char* bad : {"", "CCX0L2spq7jzS2WlY4U", "CCX0L2spq7jzS2WlY4U9x", "CCX0L2spq7jzS2WlY4U&", "CCX0L2spq7jzS2WlY4\xc3\xa9"})
    EXPECT_FALSE(GeoIpSettings::IsWellFormedToken(bad)) << bad;
}

}  // namespace
}  // namespace framework
