/*
 * Checks the debug installer against authored assets and then against empty fields. Each half uses
 * its own component and container, so nothing bound in the first can satisfy the second.
 */
#include "framework/server/installer/DebugSettings.h"

#include <gtest/gtest.h>

#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace framework {
namespace {

class DebugSettingsTest : public platform::testing::EngineTest {};

TEST_F(DebugSettingsTest, BindsTheAuthoredSettingsItHoldsAndNothingForAMissingOne) {
  // The root must be set before the loads below, whose paths are relative to it.
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  auto& debug = Make("Debug").AddComponent<DebugSettings>();
  debug.WebCallEngineSettings.asset = platform::Resources::Load<WebCallJsonEngineSettings>("Settings/WebCallJsonEngineSettings");
  debug.AssertionSystem.asset = platform::Resources::Load<AssertionSystemSettings>("Settings/AssertionSystemSettings");
  ASSERT_TRUE(debug.WebCallEngineSettings);
  ASSERT_TRUE(debug.AssertionSystem);
  platform::di::Container container;
  container.Install(debug);
  // The value comes from the authored asset, so finding it here shows that the bound copy kept its
  // content.
  EXPECT_EQ(container.Resolve<WebCallJsonEngineSettings>()->ForcedCallReplyContent, "NO_CONTENT");
  EXPECT_FALSE(container.Resolve<WebCallJsonEngineSettings>()->ForceCallReply);
  EXPECT_TRUE(container.Resolve<AssertionSystemSettings>()->SendAnalyticOnError);

  // Capture starts after the first install, so only the bare component's warnings are counted.
  platform::testing::LogCapture log;
  auto& bare = Make("Bare").AddComponent<DebugSettings>();
  platform::di::Container other;
  other.Install(bare);
  EXPECT_EQ(other.TryResolve<WebCallJsonEngineSettings>(), nullptr);
  EXPECT_EQ(other.TryResolve<AssertionSystemSettings>(), nullptr);
  // One warning for each of the two empty fields.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace framework
