// The train's level quota: items counted per level entry times the items per wagon, the
// collected-item event for every item taken, and no level past the last entry.
#include "game/meta/train/TrainLevelSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/ICollectable.h"
#include "platform/engine/SceneObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Always accepts unless told to refuse, and ignores where it is sent: only the counting matters in
// these tests.
class Item : public ICollectable {
 public:
  int CollectableId() const override { return 0; }
  int Size() const override { return 1; }
  int MinimumMilestone() const override { return 0; }
  int LevelsGranted() const override { return 1; }
  bool Collect(platform::Transform&, const platform::Vec3&, PointAllocator*) override { return !refuses; }
  bool refuses = false;
};

// A level system on an object without a player, so each item is asked directly. Levels and events
// are recorded in the fixture.
class TrainLevelSystemTest : public platform::testing::EngineTest {
 protected:
  TrainLevelSystemTest() {
    // The list is static and outlives the fixture, while the lambda writes into it. Keeping the
    // connection ends the entry with the fixture.
    connections.push_back(TrainLevelSystem::OnCollectableCollected.Add([this](ICollectable&) { ++collected; }));
    train = &Make("Train").AddComponent<TrainLevelSystem>();
    // Set after the component was created, so the starting level is not in the record and levels
    // begins empty.
    train->_onLevelChanged = [this](int level) { levels.push_back(level); };
    train->_objectsPerLevel = {2, 3};
    train->SetObjectsMultiplier(20);
  }

  TrainLevelSystem* train = nullptr;
  Item item;
  int collected = 0;
  std::vector<int> levels;
};

TEST_F(TrainLevelSystemTest, LevelsRiseWhenTheQuotaIsReachedAndStopAfterTheLastEntry) {
  EXPECT_FALSE(train->Collect(nullptr));
  EXPECT_EQ(collected, 0);
  // The quota is 2 * 20 = 40, so 39 items stay just short of it.
  for (int i = 0; i < 39; ++i) EXPECT_FALSE(train->Collect(&item));
  EXPECT_FLOAT_EQ(train->GetCurrentLevelProgress(), 39.0f / 40.0f);
  EXPECT_TRUE(train->Collect(&item));  // the 40th: 2 wagons of 20
  EXPECT_EQ(train->CurrentLevel(), 1);
  EXPECT_EQ(train->CurrentObjects(), 0);
  // Entry 1 asks for 3 * 20 = 60, counted from 0 again after the level-up.
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(train->Collect(&item));
  EXPECT_TRUE(train->Collect(&item));  // the next 60th
  // No entry for level 2: items still reach the player and the event, no level comes.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(train->Collect(&item));
  EXPECT_EQ(train->CurrentLevel(), 2);
  EXPECT_FLOAT_EQ(train->GetCurrentLevelProgress(), 0);
  // 40 + 60 + 10: the event also came for the ten items that could no longer raise a level.
  EXPECT_EQ(collected, 110);
  EXPECT_EQ(levels, (std::vector<int>{2, 3}));  // counted from 1

  train->ForceLevel(0);
  train->ForceLevel(0);  // the same level: only the count clears
  EXPECT_EQ(levels, (std::vector<int>{2, 3, 1}));
  train->_levelUpEnabled = false;
  EXPECT_FALSE(train->Collect(&item));
  EXPECT_EQ(train->CurrentObjects(), 0);
  // Disabled level-ups stop the count but not the event, 110 + 1.
  EXPECT_EQ(collected, 111);
}

TEST_F(TrainLevelSystemTest, ItsCreationTellsTheStartingLevelCountedFromOne) {
  platform::SceneObject& o = Make("Later");
  // Inactive, so that OnCreated waits until the level and the callback are in place.
  o.SetActive(false);
  TrainLevelSystem& later = o.AddComponent<TrainLevelSystem>();
  later._currentLevel = 2;
  std::vector<int> heard;
  later._onLevelChanged = [&](int level) { heard.push_back(level); };
  EXPECT_TRUE(heard.empty());
  o.SetActive(true);
  EXPECT_EQ(heard, (std::vector<int>{3}));
}

TEST_F(TrainLevelSystemTest, ARefusedItemCountsTowardNothingAndAnEndedListenerHearsNothing) {
  item.refuses = true;
  // As many as the whole quota, so counting refused items would show up as a level-up.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(train->Collect(&item));
  EXPECT_EQ(train->CurrentObjects(), 0);
  EXPECT_EQ(collected, 0);

  item.refuses = false;
  int second = 0;
  platform::Connection other = TrainLevelSystem::OnCollectableCollected.Add([&](ICollectable&) { ++second; });
  train->Collect(&item);
  // Ends only this listener: it heard one item, the fixture's listener hears both.
  other.Dispose();
  train->Collect(&item);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(collected, 2);
  EXPECT_EQ(train->CurrentObjects(), 2);
}

}  // namespace
}  // namespace game
