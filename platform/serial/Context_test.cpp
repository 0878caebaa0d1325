// The read context's path and error sink, and the result.
#include <gtest/gtest.h>

#include <string>

#include "platform/serial/Context.h"

namespace platform::serial {
namespace {

TEST(Context, PathJoinsKeysAndIndices) {
  ReadContext context;
  EXPECT_EQ(context.Path(), "");
  context.Error("at the root");
  {
    // Each scope is held in a variable, because a temporary would pop its key at the end of the
    // statement.
    auto a = context.Enter(std::string_view("Tools"));
    auto b = context.Enter(std::string_view("HAMMER"));
    EXPECT_EQ(context.Path(), "Tools.HAMMER");
    context.Error("expected number");
  }
  {
    auto a = context.Enter(std::string_view("list"));
    // The explicit size_t picks the index overload of Enter.
    auto b = context.Enter(std::size_t{3});
    auto c = context.Enter(std::size_t{0});
    auto d = context.Enter(std::string_view("x"));
    EXPECT_EQ(context.Path(), "list[3][0].x");
    EXPECT_EQ(context.Depth(), 4u);
  }
  // Leaving the blocks popped every segment, but the recorded errors keep their paths, as Error
  // stores finished text.
  EXPECT_EQ(context.Depth(), 0u);
  ASSERT_EQ(context.ErrorCount(), 2u);
  EXPECT_EQ(context.Errors()[0], "at the root");
  EXPECT_EQ(context.Errors()[1], "Tools.HAMMER: expected number");
}

TEST(Context, ResultIsOkWithoutErrorsAndJoinsThemOtherwise) {
  Result ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_TRUE(static_cast<bool>(ok));
  EXPECT_EQ(ok.error(), "");
  Result bad;
  // The paths are written out here because Result adds none; it only joins the messages in the
  // order added.
  bad.AddError("a: one");
  bad.AddError("b: two");
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "a: one; b: two");
}

}  // namespace
}  // namespace platform::serial
