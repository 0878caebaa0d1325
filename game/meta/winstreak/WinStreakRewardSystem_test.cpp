// The reward objects a lost level forfeits, by the win streak it was played at.
#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/serial/Serial.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"

namespace game {
namespace {

class WinStreakRewardsTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
    platform::RegisterRenderComponents();
    RegisterThemeComponents();
    Make("Shell").AddComponent<GameSystem>();
    system = &Make("WinStreak").AddComponent<WinStreakRewardSystem>();
    const auto settings = platform::serial::Json::parse(R"({
      "_streak1Templates": ["Themes/Fixtures/Bench"],
      "_streak2Templates": ["Themes/Fixtures/Fence", "Themes/Fixtures/Bench"],
      "_streak3Templates": ["Themes/Fixtures/Lamp", "Themes/Fixtures/Fence", "Themes/Fixtures/Bench"]})");
    ASSERT_TRUE(platform::serial::Populate(*system, settings).ok());
  }
  // The reward ids of the forfeited objects, read from the objects they make.
  std::vector<std::string> LostIds() {
    std::vector<std::string> ids;
    for (const auto& reward : system->GetWinStreakRewardsLostByLevelFailed()) {
      platform::SceneObject* object = platform::Instantiate(*reward);
      const FixtureController* fixture = object ? object->GetComponent<FixtureController>() : nullptr;
      ids.push_back(fixture ? fixture->id : "?");
    }
    return ids;
  }

  WinStreakRewardSystem* system = nullptr;
};

TEST_F(WinStreakRewardsTest, ALossForfeitsTheListOfTheStreakItWouldHaveReached) {
  PlayerModel& record = GameSystem::Instance()->RecordService().RecordForTests();
  struct Case {
    int level, streak;
    std::vector<std::string> lost;
  } cases[] = {
      {30, 0, {"Bench"}},
      {30, 1, {"Fence", "Bench"}},
      {30, 2, {"Lamp", "Fence", "Bench"}},
      {30, 3, {"Lamp", "Fence", "Bench"}},
      {10, 1, {"Fence", "Bench"}},  // before the rewards are thrown, the list still comes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " streak " << c.streak);
    record.CurrentLevel = c.level;
    record.CurrentWinStreak = c.streak;
    EXPECT_EQ(LostIds(), c.lost);
  }
  EXPECT_FALSE(system->AreRewardsUnlocked());
  record.CurrentLevel = WinStreakRewardSystem::WIN_STRIKE_UNLOCK;
  EXPECT_TRUE(system->AreRewardsUnlocked());

  // A new list each time: the caller's changes do not reach the system.
  record.CurrentWinStreak = 2;
  auto first = system->GetWinStreakRewardsLostByLevelFailed();
  first.clear();
  EXPECT_EQ(system->GetWinStreakRewardsLostByLevelFailed().size(), 3u);
}


TEST_F(WinStreakRewardsTest, WithoutALevelPlayerTheLevelStartStillHearsBackOnce) {
  platform::testing::LogCapture log;
  int calls = 0;
  system->SpawnRewards([&] { ++calls; }, {platform::Resources::LoadTemplate("Themes/Fixtures/Bench")});
  EXPECT_EQ(calls, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no player"));
}

// ---------------------------------------------------------------------------
// Throws at the level's start, from the real level's player.

class WinStreakThrowsTest : public testing::QuietLevelTest {
 protected:
  WinStreakRewardSystem& System() { return *WinStreakRewardSystem::Instance(); }
  std::shared_ptr<const platform::Template> Coin() { return platform::Resources::LoadTemplate("Collectables/Coin"); }
  // The colliders of coins made since `before`.
  std::vector<platform::SphereCollider*> NewColliders(const std::vector<platform::SphereCollider*>& before) {
    std::vector<platform::SphereCollider*> made;
    for (platform::SphereCollider* c : engine.FindObjectsOfType<platform::SphereCollider>())
      if (std::find(before.begin(), before.end(), c) == before.end() && c->Owner().Name() == "Coin") made.push_back(c);
    return made;
  }
  std::vector<platform::SphereCollider*> Colliders() { return engine.FindObjectsOfType<platform::SphereCollider>(); }
};

TEST_F(WinStreakThrowsTest, ThreeObjectsAreThrownATenthApartAndCollectableWhenTheyLand) {
  Player().SetStopped(true);
  const auto before = Colliders();
  const platform::Vec3 head = Player().Transform()->Position();
  const platform::Vec3 forward = Player().Transform()->Forward();
  constexpr float dt = 0.01f;
  double t0 = platform::Time::TimeSinceStart();
  std::vector<double> throws, landings;
  std::vector<platform::Vec3> spots;  // where each landed, in the frame it landed
  double callback = -1;
  int calls = 0;
  std::vector<platform::SphereCollider*> landedColliders;
  System().SpawnRewards([&] { ++calls, callback = platform::Time::TimeSinceStart() - t0; }, {Coin(), Coin(), Coin()});
  for (int i = 0; i < 160; ++i) {
    Step(1, dt);
    const auto made = NewColliders(before);
    const double now = platform::Time::TimeSinceStart() - t0;
    while (throws.size() < made.size()) throws.push_back(now);
    for (platform::SphereCollider* c : made)
      if (c->Enabled() && std::find(landedColliders.begin(), landedColliders.end(), c) == landedColliders.end()) {
        landedColliders.push_back(c);
        landings.push_back(now);
        spots.push_back(c->Owner().GetTransform().Position());
      }
  }
  ASSERT_EQ(throws.size(), 3u);
  EXPECT_NEAR(throws[0], 0.1, 1.5 * dt);
  EXPECT_NEAR(throws[1], 0.2, 1.5 * dt);
  EXPECT_NEAR(throws[2], 0.3, 1.5 * dt);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(callback, 0.4, 1.5 * dt);
  ASSERT_EQ(landings.size(), 3u);
  EXPECT_NEAR(landings[2], 1.3, 2.5 * dt);
  for (const platform::Vec3& spot : spots) {
    // On the ground, in the arc in front of the head, within the throw distances.
    const platform::Vec3 offset = spot - head;
    EXPECT_NEAR(offset.y, 0, 1e-4);
    const float distance = glm::length(offset);
    EXPECT_GE(distance, System()._distanceRange.x - 1e-3f);
    EXPECT_LE(distance, System()._distanceRange.y + 1e-3f);
    EXPECT_GE(glm::dot(offset, forward), -1e-3f);
  }
}

TEST_F(WinStreakThrowsTest, WhatIsThrownFollowsTheLevelTheStreakAndTheChosenBoosters) {
  struct Case {
    int level, streak;
    bool hourglass;       // an hourglass chosen before the level
    bool infinite;        // while the hourglass is infinite
    size_t thrown;        // objects thrown
  } cases[] = {
      {22, 3, false, false, 0},  // before the rewards unlock
      {23, 0, true, false, 1},   // streak 0: only the chosen booster
      {23, 2, true, false, 3},   // the booster first, then the streak-2 objects
      {23, 2, true, true, 3},    // an infinite hourglass is not consumed, still thrown
  };
  Player().SetStopped(true);
  auto& s = System();
  const platform::AssetRef<platform::Template> coin{"Collectables/Coin", Coin()};
  s._streak1Templates = {coin};
  s._streak2Templates = {coin, coin};
  auto hourglass = std::make_shared<BoosterAsset>();
  hourglass->Type = IGB_Boosters::HOURGLASS;
  hourglass->PickupTemplate = coin;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " streak " << c.streak);
    PlayerModel& record = Record();
    record.CurrentLevel = c.level;
    record.CurrentWinStreak = c.streak;
    record.HourglassInfinite = c.infinite;
    record.BoostersInventory[IGB_Boosters::HOURGLASS] = 2;
    record.PreGameSelectedBoosters.clear();
    if (c.hourglass) record.PreGameSelectedBoosters.push_back(hourglass);
    const size_t objects = engine.FindObjectsOfType<platform::Transform>().size();
    int calls = 0;
    s.SpawnRewards([&] { ++calls; });
    if (c.thrown == 0) {
      EXPECT_EQ(calls, 1);  // at once, within the call
    }
    EXPECT_FALSE(Shell().RecordService().Dirty());  // saved
    StepSeconds(0.15f * static_cast<float>(c.thrown + 1));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(record.PreGameSelectedBoosters.empty());
    EXPECT_EQ(record.BoostersInventory[IGB_Boosters::HOURGLASS], c.hourglass && !c.infinite ? 1 : 2);
    EXPECT_GE(engine.FindObjectsOfType<platform::Transform>().size() - objects, c.thrown);
  }
}

TEST_F(WinStreakThrowsTest, LandingSpotsAvoidCollidersAndTheWayToThem) {
  // Away from the level: a clear field with one crate on it.
  const platform::Vec3 origin{500, 0, 500};
  platform::SceneObject& crate = Make("crate");
  crate.GetTransform().SetPosition(origin + platform::Vec3{0, 0, 4});
  crate.AddComponent<platform::BoxCollider>().SetSize({1, 1, 1});
  platform::SceneObject& ghost = Make("ghost");  // a trigger does not count
  ghost.GetTransform().SetPosition(origin + platform::Vec3{4, 0, 0});
  ghost.AddComponent<platform::BoxCollider>().isTrigger = true;
  Step(1);
  auto& s = System();
  EXPECT_TRUE(s.IsSpotClear(origin, origin + platform::Vec3{0, 0, 2}, nullptr));
  EXPECT_FALSE(s.IsSpotClear(origin, origin + platform::Vec3{0, 0, 4.9f}, nullptr));  // within 0.5 of the crate
  EXPECT_FALSE(s.IsSpotClear(origin, origin + platform::Vec3{0, 0, 8}, nullptr));     // the crate is in the way
  EXPECT_TRUE(s.IsSpotClear(origin, origin + platform::Vec3{4, 0, 0}, nullptr));
  // A bigger object needs more room: its largest half extent.
  platform::SceneObject& big = Make("big");
  big.GetTransform().SetPosition(origin);
  platform::BoxCollider& bigCollider = big.AddComponent<platform::BoxCollider>();
  bigCollider.SetSize({4, 1, 1});
  bigCollider.SetEnabled(false);
  EXPECT_FALSE(s.IsSpotClear(origin, origin + platform::Vec3{0, 0, 2.2f}, &bigCollider));

  // Boxed in on every side: the sixth draw is used, still in the arc and the range.
  platform::SceneObject& ring = Make("ring");
  ring.GetTransform().SetPosition(origin);
  ring.AddComponent<platform::SphereCollider>().SetRadius(10);
  Step(1);
  const platform::Vec3 spot = s.ChooseLandingSpot(origin, {0, 0, 1}, nullptr);
  const float distance = glm::length(spot - origin);
  EXPECT_GE(distance, 1 - 1e-4f);
  EXPECT_LE(distance, 3 + 1e-4f);
  EXPECT_GE(spot.z - origin.z, -1e-4f);
}

}  // namespace
}  // namespace game
