/*
 * Steps a clip player through its life: idle until asked, restarted midway, ended by itself and
 * started on its own.
 */
#include "platform/media/ClipPlayer.h"

#include <gtest/gtest.h>

#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class ClipPlayerTest : public testing::EngineTest {};

TEST_F(ClipPlayerTest, PlaysItsClipOnceAndAgainFromTheStart) {
  ClipPlayer& player = Make("Chest").AddComponent<ClipPlayer>();
  player.clip = {"Open", 0.5f};
  Step();
  EXPECT_FALSE(player.IsPlaying());  // not on its own
  player.Play();
  StepSeconds(0.3f);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.3f, 0.02f);
  player.Play();  // from the start again
  // Without the restart the time would be 0.6 s, past the clip's 0.5.
  StepSeconds(0.3f);
  EXPECT_TRUE(player.IsPlaying());
  StepSeconds(0.3f);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.Time(), 0.5f);
  EXPECT_EQ(player.PlayCount(), 2);

  SceneObject& o = Make("Auto");
  // Inactive during setup, so that playAutomatically is set before OnStart reads it.
  o.SetActive(false);
  ClipPlayer& automatic = o.AddComponent<ClipPlayer>();
  automatic.playAutomatically = true;
  o.SetActive(true);
  Step();
  EXPECT_EQ(automatic.PlayCount(), 1);
}

}  // namespace
}  // namespace platform
