/*
 * Checks the generated reminders field by field, against texts built from the same running index.
 */
#include "framework/meta/templates/TestNotificationGenerator.h"

#include <gtest/gtest.h>

#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

class TestNotificationGeneratorTest : public platform::testing::EngineTest {};

TEST_F(TestNotificationGeneratorTest, OffersTwoNumberedTestRemindersOutsideTheDictionary) {
  auto& generator = Make("Notifications").AddComponent<TestNotificationGenerator>();
  const auto notifications = generator.GenerateNotifications();
  // The optional is checked before it is dereferenced, and the size before the loop indexes into
  // it.
  ASSERT_TRUE(notifications.has_value());
  ASSERT_EQ(notifications->size(), 2u);
  for (int n = 0; n < 2; ++n) {
    const PendingNotification& p = (*notifications)[static_cast<size_t>(n)];
    const std::string i = std::to_string(n);
    EXPECT_EQ(p.title, "TITLE_" + i);
    EXPECT_EQ(p.subTitle, "SUBTITLE_" + i);
    EXPECT_EQ(p.tickerText, "DESCRIPTION_" + i);
    EXPECT_EQ(p.trackingType, "TEST_" + i);
    EXPECT_EQ(p.imageUrl, "IMAGEURL_" + i);
    EXPECT_EQ(p.dictionaryId, -1);
    EXPECT_FALSE(p.isInDictionary);
  }
  // The dates are compared with each other and not with the clock, so the result doesn't depend on
  // when the test runs.
  EXPECT_GE((*notifications)[1].date, (*notifications)[0].date);
}

}  // namespace
}  // namespace framework
