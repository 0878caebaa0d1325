/*
 * Compares the exact output of BlankedText, so text that should stay is checked as strictly as
 * text that should go. The first test takes whole JSON and plain text; the second is a table that
 * adds JSON held inside text members and replies cut off midway.
 */
#include "framework/server/SecretBlanking.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(ServerSecretBlanking, SessionAndUserIdAreBlankedAndAPushTokenKeepsItsTailAtAnyDepth) {
  EXPECT_EQ(BlankedText(R"({"session":"s-1","player":{"id_user":"u-9","nick":"n"},"list":[{"session":"s-2"}],"x":1})"),
            R"({"session":"","player":{"id_user":"","nick":"n"},"list":[{"session":""}],"x":1})");
  EXPECT_EQ(BlankedText("<html>busy</html>"), "<html>busy</html>");
  // A token of three characters keeps all of them after the ellipsis, and a number under the same
  // key is left as it is.
  EXPECT_EQ(BlankedText(R"({"token":"push-token-7788","list":[{"token":"abc"}],"n":{"token":4}})"),
            R"({"token":"…7788","list":[{"token":"…abc"}],"n":{"token":4}})");
  EXPECT_EQ(BlankedText(R"({"Session":"kept: keys match exactly"})"), R"({"Session":"kept: keys match exactly"})");
}

TEST(ServerSecretBlanking, EveryNameOfTheUserIdAndTheAuthCodeAreBlankedInEmbeddedJsonAndInTextThatDoesNotParse) {
  struct Row {
    const char* name;
    const char* text;
    const char* blanked;
  };
  // In the rows that do not parse, the output is not repaired: no bracket or quote is added after
  // the cut. A bare number goes up to its comma, so "user_id" : 42, becomes "user_id" : , with the
  // spaces kept.
  const Row rows[] = {
      {"an anonymous report", R"({"user_id":"lp-1","x":"y"})", R"({"user_id":"","x":"y"})"},
      {"a link", R"({"idUser":"u-2","authCode":"c-3","lpid":"lp-4"})", R"({"idUser":"","authCode":"","lpid":""})"},
      {"a telemetry record inside a text",
       R"({"analytics_events":"[{\"event_id\":\"e1\",\"session\":\"s-5\",\"data\":\"{\\\"id_user\\\":\\\"u-6\\\"}\"}]"})",
       R"({"analytics_events":"[{\"event_id\":\"e1\",\"session\":\"\",\"data\":\"{\\\"id_user\\\":\\\"\\\"}\"}]"})"},
      {"a cut-off reply", R"({"result":1,"session":"s-7","player":{"id_user":"u-8)",
       R"({"result":1,"session":"","player":{"id_user":")"},
      {"a cut-off reply with a number and spaces", R"({"user_id" : 42, "session" :  "s-9)",
       R"({"user_id" : , "session" :  ")"},
      {"a cut-off telemetry text", R"({"analytics_events":"[{\"session\":\"s-10\",\"x\":1},{\"session\":\"s-1)",
       R"({"analytics_events":"[{\"session\":\"\",\"x\":1},{\"session\":\")"},
      {"a key without a value stays", R"({"session)", R"({"session)"},
      {"a key in a value stays", R"(say "session" here)", R"(say "session" here)"},
  };
  // The row's name is printed on a mismatch, since all rows fail at this one line.
  for (const Row& row : rows) EXPECT_EQ(BlankedText(row.text), row.blanked) << row.name;
}

}  // namespace
}  // namespace framework
