/*
 * Checks how the user model merges successive JSON texts, where the local user id is kept, and how
 * the resource slots of an in-app item are counted and read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/kernel/data/GameStaticModel.h"
#include "framework/kernel/data/InAppStaticModel.h"
#include "framework/kernel/data/UserModel.h"
#include "platform/system/Preferences.h"

namespace framework {
namespace {

TEST(UserModelTest, ALaterLoginMergesResourcesAndKeepsSubscribers) {
  UserModel user;
  EXPECT_EQ(user.player_tag_1(), "default");
  EXPECT_EQ(user.funnel, -1);
  EXPECT_EQ(user.arena_rank, "notRanked");
  ASSERT_TRUE(platform::serial::PopulateText(user, R"({"id_user": "u1", "resources": {"coins": 10, "gems": 2}})").ok());
  std::vector<int32_t> heard;
  platform::Connection s = user.resources.at("coins").Subscribe([&](const int32_t& v) { heard.push_back(v); });
  // The second text names only coins, so id_user and gems must keep their values. The coins entry
  // must be updated in place, or the subscriber above would be lost.
  ASSERT_TRUE(platform::serial::PopulateText(user, R"({"resources": {"coins": 25}, "test_ab_current": "t"})").ok());
  EXPECT_EQ(user.id_user, "u1");
  EXPECT_EQ(user.resources.at("gems").Value(), 2);
  // Subscribing reports the current value at once, hence 10 before 25.
  EXPECT_EQ(heard, (std::vector<int32_t>{10, 25}));
  EXPECT_EQ(user.player_tag_1(), "default");  // a name without a variant
  user.test_ab_current_variant = "B";
  EXPECT_EQ(user.player_tag_1(), "t/B");
}

TEST(GameStaticModelTest, TheLocalUserIdLivesInThePreferences) {
  auto prefs = std::make_shared<platform::MemoryPreferences>();
  platform::Preferences::SetCurrent(prefs);
  GameStaticModel<> model;
  EXPECT_EQ(model.LocalUserId(), "");
  model.SetLocalUserId("42");
  EXPECT_EQ(prefs->GetString("lpid"), "42");
  // A second model object sees the id too, which shows that it is read from the preferences and
  // not from the first object.
  EXPECT_EQ(GameStaticModel<>().LocalUserId(), "42");
  // The current preferences are process-wide, so a fresh store replaces the one holding "42".
  platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
}

TEST(InAppStaticModelTest, ResourceSlots) {
  struct Case {
    const char* r1;
    const char* r2;
    const char* r3;
    int32_t count;
  };
  // The count is the position of the last used slot, not the number of used ones: "-", "-", "gems"
  // gives 3. Only "-" marks a slot as unused, so an empty name still counts.
  for (const Case& c : {Case{"-", "-", "-", 0}, Case{"coins", "-", "-", 1}, Case{"coins", "gems", "-", 2},
                        Case{"-", "-", "gems", 3}, Case{"", "-", "-", 1}}) {
    InAppStaticModel inApp;
    inApp.resource1 = c.r1;
    inApp.resource2 = c.r2;
    inApp.resource3 = c.r3;
    EXPECT_EQ(inApp.GetResourcesCount(), c.count) << c.r1 << " " << c.r2 << " " << c.r3;
  }
  InAppStaticModel inApp;
  inApp.amount2 = 7;
  // Indexes start at zero, so 1 reads amount2; an index outside the three slots gives 0 or an
  // empty text.
  EXPECT_EQ(inApp.GetResourceAmount(1), 7);
  EXPECT_EQ(inApp.GetResourceAmount(3), 0);
  EXPECT_EQ(inApp.GetResourceType(-1), "");
}

}  // namespace
}  // namespace framework
