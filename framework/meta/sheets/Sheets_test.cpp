/*
 * Runs the sheet parsers against recorded feeds from a local reference server and checks the typed
 * cells, row keys, nesting, errors and the gacha definition. The fixture starts the server, points
 * the settings at it and fixes the local offset at one hour, so that dates do not depend on the
 * machine; the test of the device's zone takes that offset away again. Failure turns a thrown
 * SheetError into a value to look at. Faults set on a feed path make the server answer late,
 * wrongly or not at all, while request counts and the captured log show what was fetched and what
 * was skipped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "framework/meta/gacha/GachaController.h"
#include "framework/meta/sheets/GachaParser.h"
#include "framework/meta/sheets/GenericParser.h"
#include "framework/server/testing/ReferenceServer.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

using platform::serial::Json;
using testing::Fault;

// Recorded feeds served by the reference server's static-file route.
class Sheets : public platform::testing::EngineTest {
 protected:
  Sheets() {
    server.ServeFiles("/feeds/", SNAKE_SHEET_FEEDS);
    EXPECT_TRUE(server.Start());
    settings.baseUrl = server.BaseUrl();
    engine.SetLocalTimeOffset(3600);
  }

  // Has to name the same path as SheetFeed::Request builds, here without the leading slash and the
  // query; faults and request counts are looked up by it.
  static std::string FeedPath(const std::string& id, int sheet) {
    return "feeds/list/" + id + "/" + std::to_string(sheet) + "/public/values";
  }

  // The error a parse ends with; fails the test when it ends without one.
  template <class Parse>
  SheetError Failure(Parse parse) {
    try {
      parse();
    } catch (const SheetError& error) {
      return error;
    }
    // The test is marked as failed, and the error returned below only lets the caller's own checks
    // run on.
    ADD_FAILURE() << "no SheetError";
    return SheetError(SheetError::Kind::BadArgument, "", 0, "none");
  }

  testing::ReferenceServer server;
  SheetFeedSettings settings;
  platform::testing::LogCapture log;
};

TEST_F(Sheets, CellsAreTypedByTheirColumnPrefixes) {
  const Json rows = GenericParser::ParseSheetToObject("types-1", 1, settings);
  // An assertion that ends the test, because the `at` calls below would throw on a missing row.
  ASSERT_EQ(platform::serial::Members(rows).size(), 2u) << rows.dump();
  const Json& first = rows.at("alpha");
  EXPECT_EQ(first.at("count"), 12);
  EXPECT_EQ(first.at("name"), "alpha");
  EXPECT_EQ(first.at("on"), true);
  EXPECT_EQ(first.at("start"), 1735682400);  // 22:00 UTC: the cell was read one hour ahead
  EXPECT_EQ(first.at("ratio"), 25.0);
  EXPECT_EQ(first.at("tags"), Json::parse(R"(["red","green","blue"])"));
  // Compared element by element, since NaN equals nothing, itself included. The middle part has no
  // number but keeps its place between its neighbours.
  ASSERT_EQ(first.at("weights").size(), 3u);
  EXPECT_EQ(first.at("weights")[0], 1.5);
  EXPECT_TRUE(std::isnan(first.at("weights")[1].get<double>()));
  EXPECT_EQ(first.at("grid"), Json::parse("[[1.0,2.0],[3.5,4.0]]"));
  // A "listint-" column reads decimals as well, so 2.5 is not cut to 2.
  EXPECT_EQ(first.at("steps"), Json::parse("[1.0,2.5]"));
  EXPECT_FALSE(first.contains("note"));
  EXPECT_FALSE(first.contains("ignorefield-note"));
  // Member names lose their "$" and "ç"; cell texts keep them, quotes, backslashes and all.
  EXPECT_EQ(first.at("text_col"), "c$t \"quoted\" \\ back ü");

  // Keyed by the raw date text: the plain column is empty and typed columns key nothing.
  const Json& second = rows.at("01/01/2025 00:00:00");
  // No digits give null in an integer column, where a float column gives NaN, as "ratio" does
  // below.
  EXPECT_TRUE(second.at("count").is_null());
  EXPECT_EQ(second.at("on"), false);  // "Yes" is no yes here
  EXPECT_TRUE(std::isnan(second.at("ratio").get<double>()));
  EXPECT_FALSE(second.contains("tags"));  // an empty list cell adds no field
  // The empty cell splits into one empty part, which becomes a single NaN; the text list above
  // adds no field instead.
  EXPECT_EQ(second.at("weights").size(), 1u);
  EXPECT_EQ(second.at("steps"), Json::parse("[7.0]"));
  // The third entry fills only an ignored column: skipped, with a warning.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "sheet types-1/1, row 3: no filled cell"));

  const std::string text = GenericParser::ParseSheetToString("types-1", 1, settings);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The object holds a NaN, which JSON cannot express, so the text carries null.
  EXPECT_NE(text.find(R"("ratio":null)"), std::string::npos) << text;  // not a number
}

// In the row that ends up as "b", the label "second" sets the key first, the empty id clears it
// and the value "b" sets it anew. The row labelled "third" stands before it because it took over
// the place of the first "k1" row.
TEST_F(Sheets, RowsAreKeyedByTheirKeyColumnOrTheirFirstFilledText) {
  // A key column keys its row wherever it stands; an empty one resets the key, which a
  // later filled text sets again; a later row of a key replaces the earlier one in place.
  EXPECT_EQ(GenericParser::ParseSheetToString("keys-1", 1, settings),
            R"({"k1":{"label":"third","id":"k1","value":"c"},"b":{"label":"second","id":"","value":"b"}})");
  // Both the id and the label are empty, so the first filled text is the one in the last column.
  EXPECT_EQ(GenericParser::ParseSheetToString("keys-2", 1, settings), R"({"after":{"id":"","label":"","value":"after"}})");
}

TEST_F(Sheets, CalcColumnsNestWholeSheetsAndACycleIsAnErrorNamingItsChain) {
  const Json rows = GenericParser::ParseSheetToObject("outer-1", 1, settings);
  // The cell's value is the other sheet's whole map, with its own row keys and typed fields.
  EXPECT_EQ(rows.at("o1").at("levels"), Json::parse(R"({"lv1":{"id":"lv1","hp":10},"lv2":{"id":"lv2","hp":20}})"));

  const SheetError self = Failure([&] { GenericParser::ParseSheetToObject("selfref-1", 1, settings); });
  EXPECT_EQ(self.kind, SheetError::Kind::Cycle);
  EXPECT_EQ(self.row, 1);
  // The error gives the member name as it stands in the feed after renaming, with "gsx_" and the
  // type prefix still on it.
  EXPECT_EQ(self.column, "gsx_calc-me");
  EXPECT_NE(std::string(self.what()).find("selfref-1/1 -> selfref-1/1"), std::string::npos) << self.what();

  const SheetError loop = Failure([&] { GenericParser::ParseSheetToObject("loop-a", 1, settings); });
  EXPECT_EQ(loop.kind, SheetError::Kind::Cycle);
  EXPECT_NE(std::string(loop.what()).find("loop-a/1 -> loop-b/1 -> loop-a/1"), std::string::npos) << loop.what();
  // The chain is checked before the nested sheet is requested, so closing the loop costs no second
  // fetch of loop-a.
  EXPECT_EQ(server.PageRequestCount(FeedPath("loop-a", 1)), 1u);
}

TEST_F(Sheets, FailedLateSilentAndMalformedFeedsEndWithinTheTimeLimitAndNameTheirSheet) {
  // Must stay below the shortest delay of 1.0 s, or the "late" case would get its reply.
  settings.timeLimitSeconds = 0.5;
  struct Case {
    std::string name;
    std::string id;
    std::optional<Fault> fault;
    SheetError::Kind kind;
  };
  // Cases without a fault fail through what the server holds for them: a cut reply, a feed with no
  // entries, or no file at all.
  const Case cases[] = {
      {"late", "keys-1", Fault::Delay(1.0), SheetError::Kind::NoReply},
      {"silent", "keys-1", Fault::Delay(30), SheetError::Kind::NoReply},
      {"dropped", "keys-1", Fault::Drop(), SheetError::Kind::NoReply},
      {"html", "keys-1", Fault::Html(), SheetError::Kind::NotJson},
      {"status", "keys-1", Fault::Status(503), SheetError::Kind::HttpStatus},
      {"cut", "cut-1", std::nullopt, SheetError::Kind::NotJson},
      {"no entry", "noentry-1", std::nullopt, SheetError::Kind::NoEntries},
      {"unknown sheet", "nosuch-1", std::nullopt, SheetError::Kind::HttpStatus},
  };
  for (const Case& c : cases) {
    if (c.fault) server.AddFault(FeedPath(c.id, 1), *c.fault);
    const auto start = std::chrono::steady_clock::now();
    const SheetError error = Failure([&] { GenericParser::ParseSheetToObject(c.id, 1, settings); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(error.kind, c.kind) << c.name << ": " << error.what();
    EXPECT_EQ(error.spreadsheetId, c.id) << c.name;
    EXPECT_EQ(error.sheet, 1) << c.name;
    EXPECT_NE(std::string(error.what()).find("sheet " + c.id + "/1"), std::string::npos) << error.what();
    // Leaves a second of slack above the limit of 0.5 s, for slow machines, yet stays far below
    // the silent server's 30 s.
    EXPECT_LT(seconds, 1.5) << c.name;
    // Several cases use keys-1, so a fault left in place could act on the next one.
    server.ClearFaults();
  }
}

TEST_F(Sheets, AReplyLongerThanTheCapIsDropped) {
  settings.maxReplyBytes = 1000;  // the typed sheet's reply holds a few kilobytes
  const SheetError error = Failure([&] { GenericParser::ParseSheetToObject("types-1", 1, settings); });
  EXPECT_EQ(error.kind, SheetError::Kind::TooLarge) << error.what();
  EXPECT_NE(std::string(error.what()).find("sheet types-1/1"), std::string::npos) << error.what();
  // The default cap is checked on fresh settings, as this test has changed its own.
  EXPECT_EQ(SheetFeedSettings().maxReplyBytes, 8u * 1024 * 1024);
}

// The device's zone for one test, put back after it.
class DeviceZone {
 public:
  explicit DeviceZone(const char* zone) {
    // Copied into a string, because the pointer from getenv may no longer hold once setenv has
    // changed the variable.
    if (const char* was = std::getenv("TZ")) _was = was;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; localtime_r is not bound to do so by itself.
    tzset();
  }
  ~DeviceZone() {
    // A variable that was not set is removed again and not left empty, since an empty TZ is a
    // setting of its own.
    if (_was) setenv("TZ", _was->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all.
  std::optional<std::string> _was;
};

TEST_F(Sheets, DatesOnADeviceTakeTheOffsetOfTheirOwnDay) {
  // Declared first so that it lasts through the whole test; its destructor restores the zone even
  // when an assertion ends the test early.
  DeviceZone zone("Europe/Madrid");
  // Without the fixture's fixed offset, the current one equals the device's, and the parser goes
  // by the zone's rules for each date.
  engine.ClearLocalTimeOffset();
  engine.SetRealClock(true);
  const Json rows = GenericParser::ParseSheetToObject("dates-1", 1, settings);
  engine.SetRealClock(false);
  // Noon is 11:00 UTC in winter and 10:00 UTC in summer, whatever the day of the parse.
  EXPECT_EQ(rows.at("winter").at("start"), 1705316400);
  // 1721037600 is 10:00 UTC on 15 July 2024, two hours behind Madrid, while the winter date is one
  // hour behind. A single offset for both would put one of them an hour out.
  EXPECT_EQ(rows.at("summer").at("start"), 1721037600);
}

TEST_F(Sheets, AddressesAreCheckedBeforeAnyRequest) {
  const std::tuple<std::string, std::string, int, SheetError::Kind> cases[] = {
      {"id with a slash", "../x", 1, SheetError::Kind::BadArgument},
      {"id with a query", "a?b", 1, SheetError::Kind::BadArgument},
      {"empty id", "", 1, SheetError::Kind::BadArgument},
      {"sheet 0", "keys-1", 0, SheetError::Kind::BadArgument},
      {"plain http elsewhere", "keys-1", 1, SheetError::Kind::BadAddress},
  };
  for (const auto& [name, id, sheet, kind] : cases) {
    SheetFeedSettings used = settings;
    // Plain http is accepted for loopback, which the fixture's own server relies on, so this case
    // needs another host.
    if (kind == SheetError::Kind::BadAddress) used.baseUrl = "http://sheets.example.org/";
    // The init captures give the bindings names of their own, as not every compiler lets a lambda
    // capture a structured binding.
    const SheetError error = Failure([&, &sheetId = id, &sheetNumber = sheet] { GenericParser::ParseSheetToObject(sheetId, sheetNumber, used); });
    EXPECT_EQ(error.kind, kind) << name << ": " << error.what();
  }
  // The cases with a bad id or sheet number still point at this server, so one that was sent after
  // all would be counted here.
  EXPECT_TRUE(server.Requests().empty());
  // `rfind` from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(SheetFeedSettings().baseUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(SheetFeedSettings().timeLimitSeconds, 10);
}

TEST_F(Sheets, AGachaWorkbookBecomesADefinitionTheKernelLaunches) {
  const std::string definition = GachaParser::ParseExcelGachasStd("gachabook-1", settings);
  // Compared as text, so the order of members and the form of numbers count too: quantities are
  // integers such as 2, probabilities decimals such as 1.0.
  EXPECT_EQ(definition,
            R"({"categories":{"coins":[{"type":"RESOURCES","json":"gold"},{"type":"RESOURCES","json":"silver"}],)"
            R"("heroes":[{"type":"CHARACTERS","json":"%knight,mage,rogue"}]},)"
            R"("gachas":{"daily":[)"
            R"({"id":"small","weight":3,"force_total":0,"force_total_columns":[null],"prizes":[)"
            R"({"category":"coins","qty":2,"force_qty":"5-10","probability":1.0,"hightlight":false},)"
            R"({"category":"heroes","qty":1,"force_qty":"1","probability":0.5,"hightlight":true}]},)"
            R"({"id":"big","weight":1,"force_total":12,"force_total_columns":[1,null],"prizes":[)"
            R"({"category":"coins","qty":2,"force_qty":"1-8","probability":null,"hightlight":true},)"
            R"({"category":"heroes","qty":1,"force_qty":"1","probability":1.0,"hightlight":false},)"
            R"({"category":"coins","qty":1,"force_qty":"2","probability":1.0,"hightlight":false}]}],)"
            R"("weekly":[{"id":"weekly","weight":1,"force_total":0,"force_total_columns":[2],"prizes":[)"
            R"({"category":"heroes","qty":1,"force_qty":"1","probability":1.0,"hightlight":false}]}]}})");
  // One parse asks for each of the two sheets once.
  EXPECT_EQ(server.PageRequestCount(FeedPath("gachabook-1", 1)), 1u);
  EXPECT_EQ(server.PageRequestCount(FeedPath("gachabook-1", 2)), 1u);
  // The blank categories row is skipped.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "sheet gachabook-1/2, row 4: no filled cell"));

  // The fixed seed makes the launches below the same on every run.
  GachaController gacha(std::make_shared<SeededGachaRandom>(9));
  ASSERT_TRUE(gacha.SetDefinition(definition));
  const Json prizes = Json::parse(*gacha.Launch("weekly"));
  ASSERT_EQ(prizes.size(), 1u);
  EXPECT_EQ(prizes[0]["type"], "CHARACTERS");
  // Any of the three names will do, so the check does not hang on which one the seed picks.
  EXPECT_TRUE(prizes[0]["json"] == "knight" || prizes[0]["json"] == "mage" || prizes[0]["json"] == "rogue");
  // "daily" has two chests, "small" with weight 3 and "big" with weight 1, and a single launch
  // need not reach both.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(gacha.Launch("daily")) << i;
}

TEST_F(Sheets, AWorkbookRowWithoutARequiredColumnNamesTheRowAndColumn) {
  const SheetError error = Failure([&] { GachaParser::ParseExcelToJsonString("gachabroken-1", 1, 2, settings); });
  EXPECT_EQ(error.kind, SheetError::Kind::MissingColumn);
  EXPECT_EQ(error.sheet, 1);
  EXPECT_EQ(error.row, 1);
  // The slot exists because its prize column does; the quantity that belongs to it is what the row
  // lacks.
  EXPECT_EQ(error.column, "gsx_qty2");
  EXPECT_STREQ(error.what(), R"(sheet gachabroken-1/1, row 1, column "gsx_qty2": missing)");
  // A late categories sheet fails the whole workbook in time.
  settings.timeLimitSeconds = 0.5;
  // Only the categories sheet is held back. The prizes sheet can still answer, yet no definition
  // is built from it alone.
  server.AddFault(FeedPath("gachabook-1", 2), Fault::Delay(30));
  EXPECT_EQ(Failure([&] { GachaParser::ParseExcelGachasStd("gachabook-1", settings); }).kind, SheetError::Kind::NoReply);
}

}  // namespace
}  // namespace framework
