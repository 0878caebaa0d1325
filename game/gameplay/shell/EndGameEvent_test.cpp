// The end-of-level event of a level played through the frame loop, as it leaves the
// telemetry queue: sent with a session that the game's own login loop opened, and not
// sent (nor kept) without one.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/kernel/data/UserModel.h"
#include "framework/server/CallUserController.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/server/ServerTimeController.h"
#include "framework/services/telemetry/BiGameEventSystem.h"
#include "framework/services/telemetry/DIBiGameEventInstaller.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/bridge/PelloryBiGameEvents.h"
#include "game/gameplay/bridge/PelloryGameData.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/CoreService.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/testing/GameTestFixture.h"
#include "platform/di/Context.h"
#include "platform/di/Installer.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/input/InputScript.h"
#include "platform/net/NetworkClock.h"

namespace game {
namespace {

constexpr int64_t DEVICE_START = 1'900'000'000;
constexpr int64_t SERVER_AHEAD = 1000;  // the server's clock runs ahead of the device's

// The game server as the login loop meets it: a registration is answered at once the way
// a successful reply is handled (profile, local user id, server reference time).
class AnsweringUserCalls : public framework::ICallUserController {
 public:
  std::shared_ptr<framework::UserModel> user;
  std::shared_ptr<framework::IGameStaticModel> gameData;
  std::shared_ptr<framework::ServerTimeController> clock;
  int answered = 0;

  void Register(Completed completed, Failed, const std::optional<framework::GeoIpResult>&) override { Answer(completed); }
  void Login(Completed completed, Failed, const std::optional<framework::GeoIpResult>&) override { Answer(completed); }

 private:
  void Answer(const Completed& completed) {
    ++answered;
    gameData->SetLocalUserId("u-42");
    user->id_user = "u-42";
    clock->SetReferenceTime(platform::WallClock::UtcNowUnixSeconds() + SERVER_AHEAD);
    if (completed) completed();
  }
};

class EndGameEventTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    framework::RegisterTelemetryComponents();
    engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(DEVICE_START));
    auto& telemetry = Make("Telemetry").AddComponent<framework::DIBiGameEventInstaller>();
    telemetry.settings.path = "Settings/BiGameEventSettings";
    telemetry.settings.asset = platform::Resources::Load<framework::BiGameEventSettings>(telemetry.settings.path);
    platform::di::MethodInstaller session([this](platform::di::Container& c) {
      c.Bind<framework::UserModel>().FromInstance(user);
      c.BindInterfacesAndSelfTo<PelloryGameStaticModel>().AsSingle();
      c.Bind<framework::ServerTimeController>().AsSingle();
      c.Bind<framework::ICallUserController>().FromInstance(server);
    });
    platform::di::Container& container = platform::di::ProjectContext::Create({&session, &telemetry});
    server->user = user;
    server->gameData = container.Resolve<framework::IGameStaticModel>();
    server->clock = container.Resolve<framework::ServerTimeController>();
    // What the boot's telemetry task does.
    auto provider = std::make_shared<PelloryBiGameEventProvider>();
    container.TryInject(*provider);
    container.Resolve<framework::IBiGameEventSystem>()->SetDataProvider(provider);
    queue = std::dynamic_pointer_cast<framework::BiGameEventSystem>(container.Resolve<framework::IBiGameEventSystem>());
    sender = container.Resolve<framework::RecordingBiGameEventSender>();
    BootMenu();
  }
  void TearDown() override {
    platform::di::ProjectContext::Reset();
    platform::Instance<CoreService>::ResetForTests();
  }

  // Level 1 from the menu; the player holds the stick up, so the snake runs up the start
  // lane eating the berries laid there, until the countdown, cut short to `secondsLeft`,
  // runs out.
  void PlayLevelOneUntilTimeUp(float secondsLeft) {
    std::string error;
    std::optional<platform::InputScript> stickUp = platform::InputScript::Parse("0 0 1\n", error);
    ASSERT_TRUE(stickUp) << error;
    platform::InputScriptPlayer::Of(engine).Play(std::move(*stickUp));
    Shell().PlayNextLevel();
    // The menu's first start began a level of its own; the one asked for starts after it.
    ASSERT_TRUE(RunUntil([&] { return !LevelRunning(); })) << "the first start's level never made way";
    ASSERT_TRUE(RunUntil([&] { return LevelRunning(); })) << "level never started";
    StepSeconds(4);
    TimeCounter::Instance()->CurrentTime = secondsLeft;
    ASSERT_TRUE(RunUntil([&] { return Run()->State() != GameplaySystem::LevelState::Running; }, secondsLeft + 1));
  }
  std::vector<const framework::BiGameEventModel*> EndGames() const {
    std::vector<const framework::BiGameEventModel*> found;
    for (const auto& e : sender->Sent())
      if (e.event_name == "end_game") found.push_back(&e);
    return found;
  }
  static std::string Shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
  }

  std::shared_ptr<framework::UserModel> user = std::make_shared<framework::UserModel>();
  std::shared_ptr<AnsweringUserCalls> server = std::make_shared<AnsweringUserCalls>();
  std::shared_ptr<framework::BiGameEventSystem> queue;
  std::shared_ptr<framework::RecordingBiGameEventSender> sender;
};

TEST_F(EndGameEventTest, ALevelPlayedWithASessionSendsItsExactTexts) {
  // The login loop's first attempt comes a minute of network time in.
  platform::net::NetworkClock::AdvanceForTests(61);
  StepSeconds(61);
  ASSERT_EQ(server->answered, 1);
  // The session lives in the project container; the service is the current scene's.
  ASSERT_TRUE(CoreService::Instance().LoggedIn());

  const int64_t serverAtLaunch = platform::WallClock::UtcNowUnixSeconds() + SERVER_AHEAD;
  PlayLevelOneUntilTimeUp(2);
  const std::vector<const framework::BiGameEventModel*> sent = EndGames();
  ASSERT_EQ(sent.size(), 1u);
  const framework::BiGameEventModel& e = *sent[0];

  // The snake ate the three berries on its way; three of the six are left.
  ASSERT_EQ(Run()->Objectives()[0].ElementCount, 3);
  EXPECT_EQ(e.event_params[0],
            R"({"level_id":"1","ordinal":"1","starting_time":"180","level_objectives":"{\"Berry\":6}"})");
  EXPECT_EQ(e.event_params[1], R"({"winsteak_tier":"0","pgb":"[]","igb":"{}","egb":"0"})");
  const LevelStatistics& s = LevelStatistics::Instance();
  ASSERT_EQ(e.event_values.size(), 2u);
  const auto start = static_cast<int64_t>(e.event_values[0]);
  const auto end = static_cast<int64_t>(e.event_values[1]);
  // Both ends read the server's clock, which runs ahead of the device's.
  EXPECT_GE(start, serverAtLaunch);
  EXPECT_LE(start, serverAtLaunch + 10);
  EXPECT_EQ(end, platform::WallClock::UtcNowUnixSeconds() + SERVER_AHEAD);
  EXPECT_EQ(e.event_params[2],
            R"({"end_reason":"0","end_reason_detail":"TIME_UP","time_left":"0","objectives_left":"0.5",)"
            R"("level_duration":")" + std::to_string(end - start) + R"(","distance_traveled":")" +
                Shortest(Run()->Player()->DistanceTraveled()) + R"("})");
  EXPECT_GT(Run()->Player()->DistanceTraveled(), 10.0f);
  EXPECT_EQ(s.levelDuration, end - start);
  // The event carries the session's context and went out at once.
  EXPECT_EQ(e.current_goal, "_START");
  EXPECT_TRUE(queue->Queued().empty());
}

TEST_F(EndGameEventTest, WithoutASessionNothingIsSentOrKept) {
  PlayLevelOneUntilTimeUp(2);
  EXPECT_FALSE(CoreService::Instance().LoggedIn());
  EXPECT_EQ(LevelStatistics::Instance().endReason, 0);
  EXPECT_TRUE(EndGames().empty());
  EXPECT_TRUE(queue->Queued().empty());
}

class ServerClockTest : public platform::testing::EngineTest {
 protected:
  ~ServerClockTest() override {
    platform::di::ProjectContext::Reset();
    platform::Instance<CoreService>::ResetForTests();
  }
};

TEST_F(ServerClockTest, TheServerInstallerBindsOneClockThatTheStatisticsReadOnceLoggedIn) {
  engine.SetWallClockTicks(platform::WallClock::UnixSecondsToTicks(DEVICE_START));
  auto& server = Make("Server").AddComponent<framework::DICoreServerInstaller>();
  auto user = std::make_shared<framework::UserModel>();
  platform::di::MethodInstaller profile([&](platform::di::Container& c) { c.Bind<framework::UserModel>().FromInstance(user); });
  platform::di::ProjectContext::Create({&server, &profile});
  CoreService& core = CoreService::Instance();
  auto clock = core.Resolve<framework::ServerTimeController>();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(core.Resolve<framework::ServerTimeController>(), clock);
  clock->SetReferenceTime(DEVICE_START + SERVER_AHEAD);
  EXPECT_EQ(LevelStatistics::GetServerTimestamp(), DEVICE_START);  // no session: the device's clock
  user->id_user = "u-42";
  EXPECT_EQ(LevelStatistics::GetServerTimestamp(), DEVICE_START + SERVER_AHEAD);
}

TEST(EndGameEventRecord, NamesAndBoostersKeepTheOrderTheyCameIn) {
  LevelStatistics s;
  const auto saved = LevelStatistics::CollectableNameOf;
  LevelStatistics::CollectableNameOf = [](int element) -> std::optional<std::string> {
    if (element == 3) return "Melon";
    if (element == 0) return "Berry";
    return std::nullopt;
  };
  ObjectiveModel melons, berries, unknown;
  melons.ElementNumber = 3;
  melons.ElementCount = 2;
  berries.ElementNumber = 0;
  berries.ElementCount = 5;
  unknown.ElementNumber = 9;
  unknown.ElementCount = 4;
  s.AddInitialObjectives({melons, berries, unknown});
  LevelStatistics::CollectableNameOf = saved;
  BoosterAsset freeze;
  freeze.Type = IGB_Boosters::FREEZE_TIME;
  s.AddIngameBooster(freeze);
  s.AddIngameBooster(freeze);

  framework::BiGameEventModel e;
  s.FillEndGameEvent(e);
  const auto first = nlohmann::ordered_json::parse(e.event_params[0]);
  EXPECT_EQ(first["level_objectives"], R"({"Melon":2,"Berry":5})");
  // Every kind in value order once one was used, not sorted by name.
  const auto igb = nlohmann::ordered_json::parse(nlohmann::ordered_json::parse(e.event_params[1])["igb"].get<std::string>());
  std::vector<std::string> kinds;
  for (const auto& [kind, count] : igb.items()) kinds.push_back(kind);
  ASSERT_EQ(kinds.size(), 16u);
  EXPECT_EQ(kinds.front(), "MAGNET");
  EXPECT_EQ(kinds[3], "FREEZE_TIME");
  EXPECT_EQ(kinds.back(), "LEVEL_UP");
  EXPECT_EQ(igb["FREEZE_TIME"], 2);
  EXPECT_EQ(igb["MAGNET"], 0);
}

}  // namespace
}  // namespace game
