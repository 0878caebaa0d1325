#include "framework/server/SecretBlanking.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(ServerSecretBlanking, SessionAndUserIdAreBlankedAndAPushTokenKeepsItsTailAtAnyDepth) {
  EXPECT_EQ(BlankedText(R"({"session":"s-1","player":{"id_user":"u-9","nick":"n"},"list":[{"session":"s-2"}],"x":1})"),
            R"({"session":"","player":{"id_user":"","nick":"n"},"list":[{"session":""}],"x":1})");
  EXPECT_EQ(BlankedText("<html>busy</html>"), "<html>busy</html>");
  EXPECT_EQ(BlankedText(R"({"token":"push-token-7788","list":[{"token":"abc"}],"n":{"token":4}})"),
            R"({"token":"…7788","list":[{"token":"…abc"}],"n":{"token":4}})");
  EXPECT_EQ(BlankedText(R"({"Session":"kept: keys match exactly"})"), R"({"Session":"kept: keys match exactly"})");
}

}  // namespace
}  // namespace framework
