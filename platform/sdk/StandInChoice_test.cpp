/*
 * Exercises the list parser and the call log. The parser test builds one map up through good
 * lists, then feeds it bad ones and compares it with a copy taken before. The log test records
 * calls inside and outside the life of an observer's connection.
 */
#include "platform/sdk/StandInChoice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {
namespace {

TEST(StandInChoiceTest, ReadsNameBehaviourListsAndRefusesWhatDoesNotReadKeepingTheChoice) {
  StandInChoice choice;
  std::string why;
  ASSERT_TRUE(ParseStandInChoice(" consent=never, attribution=late:5,,signin=fail:offline ", choice, why)) << why;
  EXPECT_EQ(choice.at("consent"), Behaviour::Never());
  EXPECT_EQ(choice.at("attribution"), Behaviour::Late(5));
  EXPECT_EQ(choice.at("signin"), Behaviour::Fail("offline"));
  ASSERT_TRUE(ParseStandInChoice("consent=answer", choice, why));
  EXPECT_EQ(choice.at("consent"), Behaviour::Answer()) << "a later entry wins";

  struct Case {
    const char* text;
    const char* reason;
  };
  for (const Case& c : {Case{"consent", "not name=behaviour"}, Case{"=never", "names no stand-in"},
                        Case{"consent=sometimes", "unknown behaviour"}, Case{"adid=late:0", "late:"}}) {
    const StandInChoice before = choice;
    // By now signin holds Fail("offline"), so the valid signin=never in front would show up in the
    // comparison below if entries were written before the whole text had read.
    EXPECT_FALSE(ParseStandInChoice(std::string("signin=never,") + c.text, choice, why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
    EXPECT_EQ(choice, before) << c.text;
  }
  EXPECT_TRUE(ParseStandInChoice("", choice, why));
}

TEST(SdkCallLogTest, KeepsEachCallInOrderAndTellsItsObserversWhileConnected) {
  SdkCallLog log("test service");
  std::string heard;
  {
    Connection connection = SdkCallLog::Observe([&](const SdkCallLog& from, const SdkCall& call) {
      heard += from.Service() + ":" + call.operation + "(" + call.Field("a") + ");";
    });
    log.Record("First", {{"a", "1"}});
    log.Record("Second");
  }
  // The connection ended with the block, so this call is logged but not heard: the count of First
  // reaches 2 while the heard text stays at two entries.
  log.Record("First", {{"a", "3"}});
  EXPECT_EQ(heard, "test service:First(1);test service:Second();");
  EXPECT_EQ(log.Count("First"), 2u);
  EXPECT_EQ(log.Of("First").back().Field("a"), "3");
  EXPECT_FALSE(log.Of("Second")[0].Has("a"));
}

}  // namespace
}  // namespace platform::sdk
