// The reward objects a lost level forfeits, by the win streak it was played at.
#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/services/ThemeSystem.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"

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

}  // namespace
}  // namespace game
