/*
 * Checks when a scene's settings replace the authored ones, adding components step by step to one
 * engine and asking Choose after each change.
 */
#include "framework/services/analytics/SettingsHack.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

class SettingsHackTest : public platform::testing::EngineTest {};

TEST_F(SettingsHackTest, OnlyADevelopmentBuildTakesTheHacksSettingsOverTheAuthoredOnes) {
  auto authored = std::make_shared<AnalyticsSettings>();
  auto tried = std::make_shared<AnalyticsSettings>();
  tried->_analyticsInDevelopmentEnabled = true;
  Make("Empty hack").AddComponent<SettingsHack>();
  EXPECT_EQ(SettingsHack::Choose(&engine, authored, true), authored) << "a hack without settings changes nothing";
  // The empty component is still in the scene, so the next check also shows that it does not block
  // a later one.
  Make("Hack").AddComponent<SettingsHack>().analyticsSettings.asset = tried;
  EXPECT_EQ(SettingsHack::Choose(&engine, authored, true), tried);
  EXPECT_EQ(SettingsHack::Choose(&engine, authored, false), authored) << "a release build ignores it";
  // Without an engine there are no scenes to search, even in development.
  EXPECT_EQ(SettingsHack::Choose(nullptr, authored, true), authored);
}

}  // namespace
}  // namespace framework
