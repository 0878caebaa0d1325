// The level scene's own streak rewards: a level started at each streak throws its list and
// the objects land clear of the head, collectable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BlockerBooster.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/meta/winstreak/WinStreakRewardSystem.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Starts real levels from the menu and recognises a streak reward as a BlockerBooster whose object
// also has a FixtureController; boosters without one are left out.
class WinStreakRewardsInLevelTest : public testing::LevelTest {
 protected:
  // The streak rewards in the level, by the id they carry.
  std::vector<BlockerBooster*> Thrown() {
    std::vector<BlockerBooster*> thrown;
    for (BlockerBooster* b : engine.FindObjectsOfType<BlockerBooster>())
      if (b->Owner().GetComponent<FixtureController>()) thrown.push_back(b);
    return thrown;
  }
  static bool Landed(BlockerBooster* b) {
    const platform::Collider* c = b->Owner().GetComponent<platform::Collider>();
    // The reward system keeps the collider off until the jump completes, so an enabled one means
    // the object has landed. An object with no collider never counts as landed.
    return c && c->Enabled();
  }
  std::vector<std::string> Ids(const std::vector<BlockerBooster*>& thrown) {
    std::vector<std::string> ids;
    // The controller needs no null test, since Thrown keeps only objects that have one.
    for (BlockerBooster* b : thrown) ids.push_back(b->Owner().GetComponent<FixtureController>()->id);
    return ids;
  }
};

TEST_F(WinStreakRewardsInLevelTest, EachStreakThrowsItsListThatLandsCollectable) {
  struct Case {
    int streak;
    std::vector<std::string> thrown;
    Items lost;  // what losing this level would forfeit: the next streak's list
  } cases[] = {
      {1, {"Magnet"}, {{"MAGNET", 1}, {"SPEED", 1}}},
      {2, {"Magnet", "Speed"}, {{"MAGNET", 1}, {"SPEED", 1}, {"LEVELUP", 1}}},
      {3, {"Magnet", "Speed", "LevelUp"}, {{"MAGNET", 1}, {"SPEED", 1}, {"LEVELUP", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "streak " << c.streak);
    BootMenu();
    // The record is set before the level starts because the throws read it then. The emptied
    // booster choice leaves only the streak's objects to throw.
    Record().CurrentLevel = 100;  // the authored level past the unlock
    Record().CurrentWinStreak = c.streak;
    Record().PreGameSelectedBoosters.clear();
    PlayToRunning();
    IPlayerController& player = *Run()->Player();
    player.ActivateInvulnerability(1e6f);
    // The head is read only after the landings, so the player must stand still for it to match the
    // point of the throws.
    player.SetStopped(true);

    // The size is compared as well because all_of is true for an empty list: without it the wait
    // would end before the first throw.
    ASSERT_TRUE(RunUntil([&] {
      const auto thrown = Thrown();
      return thrown.size() == c.thrown.size() && std::all_of(thrown.begin(), thrown.end(), Landed);
    }, 3)) << "the rewards never all landed";
    const std::vector<BlockerBooster*> thrown = Thrown();
    EXPECT_EQ(Ids(thrown), c.thrown);
    const platform::Vec3 head = player.Transform()->Position();
    for (BlockerBooster* b : thrown) {
      const platform::Vec3 offset = b->GetTransform().Position() - head;
      EXPECT_NEAR(offset.y, 0, 1e-3);
      // 1 is the default lower end of _distanceRange.
      EXPECT_GE(glm::length(offset), 1 - 1e-3f);
      EXPECT_FALSE(b->PickedUp());
    }
    // At streak 1 one object is thrown but two would be lost; at streak 3 both are the third list.
    EXPECT_EQ(engine.FindObjectOfType<GameplayUI>()->GetWinStreakRewardsThatWillBeLost(), c.lost);

  }
}

}  // namespace
}  // namespace game
