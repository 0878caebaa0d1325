// The shell, the level runner and the level run driven through the frame loop with the
// real scenes and level templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "framework/services/ads/AdsTestSupport.h"
#include "game/GameComponents.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/AdsSystem.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/EventSystem.h"

namespace game {
namespace {

using State = GameplaySystem::LevelState;
using Cause = GameplayUI::eLOSE_CAUSE;

// Boots the menu or the level scene, lets frames pass until a state is reached and then checks the
// shell, the record, the HUD and the countdown. RunUntil gets a limit in most tests, so a state
// that is never reached fails the test instead of hanging it.
class LevelFlowTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
  }

  // Needs a booted audio system, as it does not check for null.
  const std::string& Music() { return AudioSystem::Instance()->MusicService()->CurrentTrack(); }


};

// A fresh record starts at level 1 with 2000 coins. The menu is then loaded a second time, to show
// that the first shell and its record stay in place.
TEST_F(LevelFlowTest, NewPlayerBootsInTheMenuWithOneShellAcrossMenuLoads) {
  BootMenu();
  ASSERT_NE(GameSystem::Instance(), nullptr);
  EXPECT_TRUE(Shell().Owner().IsPersistent());
  EXPECT_EQ(Record().CurrentLevel, 1);
  EXPECT_EQ(Record().Coins, 2000);
  EXPECT_EQ(Music(), "menu_music_snake");
  EXPECT_EQ(platform::Time::TargetFrameRate(), 60);

  // 77 differs from the starting 2000, so finding it after the second load proves that the same
  // record is still in use.
  Record().Coins = 77;
  engine.LoadScene("Snake - Menu");
  Step(2);
  EXPECT_EQ(engine.FindObjectsOfType<GameSystem>().size(), 1u);
  EXPECT_EQ(Record().Coins, 77);
}

// Covers both save points, leaving a scene and quitting the app, and shows that a change between
// them stays in memory.
TEST_F(LevelFlowTest, ChangesNotYetSavedAreSavedWhenASceneOrTheAppIsLeft) {
  BootMenu();
  PlayerRecordService* records = PlayerRecordService::Instance();
  ASSERT_EQ(records, &Shell().RecordService());
  // Loads a separate model from storage, because Record() would show the change whether or not it
  // had been saved.
  auto stored = [&] {
    PlayerModel saved;
    saved.Load();
    return saved;
  };
  const int coins = Record().Coins;
  records->Credit(5, "test");
  EXPECT_TRUE(records->Dirty());
  EXPECT_EQ(stored().Coins, coins) << "a change alone is not a save point";
  engine.LoadScene("Snake - Menu");
  Step();
  EXPECT_EQ(stored().Coins, coins + 5);
  EXPECT_FALSE(records->Dirty());

  // A change to another section, so the save at quit has something new to write. No frame runs
  // between the quit and the check: the save has to happen inside the quit call.
  records->Change<UpgradesSection>("test", [](UpgradesSection& u) { u.InitialPower = 4; });
  engine.SendApplicationQuit();
  EXPECT_EQ(stored().InitialPower, 4);
}

// Follows level 1 from the menu through the start sequence to play. The checks in the middle rely
// on stopping at StartSequence, when the snake is laid out but the zoom and the glide are not yet
// finished.
TEST_F(LevelFlowTest, LevelOneIsBuiltAndItsStartSequenceReleasesThePlayer) {
  BootMenu();
  Shell().PlayNextLevel();
  // The curtain must be up as soon as the routine is started, before a frame has passed.
  EXPECT_TRUE(LoadingScreen::Instance()->IsShown());
  ASSERT_TRUE(RunUntil([&] { return Run() && Run()->State() == State::StartSequence; }));
  ASSERT_NE(engine.GetScene("Snake - LevelRunner"), nullptr);
  EXPECT_EQ(engine.GetScene("Snake - Menu"), nullptr);
  EXPECT_EQ(Music(), "menu_music_snake");  // levels 1 to 3

  const LevelModel* model = Run()->GetLevelModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name, "1");
  IPlayerController* player = Run()->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->Stopped());
  auto* camera = engine.FindObjectOfType<platform::FollowCamera>();
  const platform::Vec3 authoredOffset{0, 20, -12};
  // Half of (0, 20, -12) is (0, 10, -6). Halving is exact in floating point, so the values can be
  // compared without a tolerance.
  EXPECT_EQ(camera->followOffset, authoredOffset * 0.5f);  // zoomed in for the glide
  ASSERT_EQ(Run()->Objectives().size(), 1u);
  EXPECT_EQ(Run()->Objectives()[0].ElementCount, 6);
  EXPECT_EQ(LevelStatistics::Instance().levelId, "1");
  EXPECT_EQ(LevelStatistics::Instance().levelTime, 180);

  // The countdown shows its start and stands until the release.
  Step(30);
  EXPECT_EQ(TimeCounter::Instance()->CurrentTime, 180);
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Running; }, 5));
  EXPECT_FALSE(LoadingScreen::Instance()->IsShown());
  EXPECT_FALSE(player->Stopped());
  // The zoom must end exactly on the authored offset, not near it, or repeated levels would drift.
  EXPECT_EQ(camera->followOffset, authoredOffset);
  EXPECT_EQ(player->Transform()->Position(), platform::Vec3(0, 0, -15));
  EXPECT_EQ(player->Visual()->LocalPosition(), platform::Vec3(0));  // the head ends its glide at its authored place
  StepSeconds(1);
  // One second after the release 180 has become 179; the tolerance allows for a few frames of
  // difference.
  EXPECT_NEAR(TimeCounter::Instance()->CurrentTime, 179, 0.05f);
}

// Level 1 asks for 6 elements. The test checks the counts at take-off and after landing, then the
// win, the refusal of a second end, and the way back to the menu.
TEST_F(LevelFlowTest, CollectedElementsWinOnceAdvanceTheLevelAndLeadToTheMenu) {
  BootMenu();
  PlayToRunning();
  // Icons in flight count: the remaining count drops when a collection starts.
  Collect(0);
  EXPECT_EQ(Run()->Objectives()[0].FlyingElementCount, 1);
  EXPECT_EQ(Run()->Objectives()[0].Remaining(), 5);
  Collect(VondleGameConstants::ELEMENT_COIN);  // coins never count towards an objective
  // Long enough for both icons to land. The element count has dropped from 6 to 5 and none is in
  // flight, so 5 still remain; the coin went to the pending coins.
  StepSeconds(1.5f);
  EXPECT_EQ(Run()->Objectives()[0].ElementCount, 5);
  EXPECT_EQ(Run()->Objectives()[0].FlyingElementCount, 0);
  EXPECT_EQ(Record().PendingCoins, 1);

  // Taken before the win, to check further down that the win menu stays away for at least a
  // second.
  const double before = platform::Time::TimeSinceStart();
  CollectAllObjectives();  // the last start wins, with its icon still in flight
  EXPECT_EQ(Run()->State(), State::Won);
  EXPECT_EQ(Record().PendingStars, 3);
  EXPECT_EQ(Record().CurrentWinStreak, 1);
  GameplayUI* ui = Run()->UI();

  // Nothing decides a second end: no loss, no second win.
  Run()->EndWithCause(Cause::EXPLOSION);
  Collect(0);
  EXPECT_EQ(Run()->State(), State::Won);
  EXPECT_EQ(Record().CurrentWinStreak, 1);
  EXPECT_EQ(Record().PendingStars, 3);

  // Five seconds cover the longest wait for icons, about three, and the one-second minimum of a
  // win.
  ASSERT_TRUE(RunUntil([&] { return ui->IsWinMenuShown(); }, 5));
  EXPECT_GE(platform::Time::TimeSinceStart() - before, 1.0);
  EXPECT_EQ(UIElementMover::Instance()->PendingElements(), 0);  // the icons landed first
  // The level number rises when the win menu opens, while the stars and the streak were already
  // added at the moment of the win.
  EXPECT_EQ(Record().CurrentLevel, 2);
  EXPECT_EQ(Record().CurrentWinStreak, 1);
  EXPECT_FALSE(ui->IsLoseMenuShown());

  ui->OnWinMenuContinue();  // level 2 now: back to the menu
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
  EXPECT_TRUE(RunUntil([&] { return !LoadingScreen::Instance()->IsShown(); }, 2));
  EXPECT_EQ(Music(), "menu_music_snake");
}

// Starts one step below both limits. The first win takes the level from 9 to 10 and the streak
// from 2 to 3; the second changes neither.
TEST_F(LevelFlowTest, TheLevelStopsAtTenAndTheStreakAtThree) {
  BootMenu();
  Record().CurrentLevel = 9;
  Record().CurrentWinStreak = 2;
  for (int expected : {10, 10}) {
    PlayToRunning();
    CollectAllObjectives();
    ASSERT_TRUE(RunUntil([&] { return Run()->UI()->IsWinMenuShown(); }, 5));
    EXPECT_EQ(Record().CurrentLevel, expected);
    EXPECT_EQ(Record().CurrentWinStreak, 3);
  }
  // Stars have no such limit here: two wins of 3 give 6.
  EXPECT_EQ(Record().PendingStars, 6);
}

// Lets the countdown run out, continues for coins and then wins, which shows that a lost level can
// return to play and end a second time.
TEST_F(LevelFlowTest, TimeUpLosesAndAPaidContinueGivesTimeAndTheLevelCanBeWon) {
  BootMenu();
  PlayToRunning();
  // Shortens the three minutes of level 1 to half a second, so the loss comes from the real
  // countdown and not from a direct call.
  TimeCounter::Instance()->CurrentTime = 0.5f;
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Lost; }, 2));
  // The statistics store the cause as a number, and TIME_UP is 0.
  EXPECT_EQ(LevelStatistics::Instance().endReason, 0);
  Run()->EndWithCause(Cause::COLLISION_WAGON);  // ignored: the level is already lost
  GameplayUI* ui = Run()->UI();
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  // Still TIME_UP: the collision reported after the loss has replaced neither the state nor the
  // cause.
  EXPECT_EQ(ui->LastLostCause(), Cause::TIME_UP);
  EXPECT_TRUE(ui->IsRetryOffered());  // 2000 coins against 900
  EXPECT_EQ(ui->CoinsCounterText(), "2000");
  EXPECT_TRUE(Run()->Player()->Stopped());

  Record().Coins -= Shell().Prices().continueLevelCoinsCost;  // the lose panel takes the price
  ui->OnPayToContinue();
  EXPECT_EQ(Run()->State(), State::Running);
  EXPECT_EQ(TimeCounter::Instance()->CurrentTime, 30);  // the hourglass
  // ContinuePlayingLevel resumes the countdown, which EndWithCause had paused.
  EXPECT_FALSE(TimeCounter::Instance()->IsPaused());
  EXPECT_FALSE(Run()->Player()->Stopped());
  EXPECT_FALSE(Run()->Player()->IsInvulnerable());
  StepSeconds(1);
  EXPECT_NEAR(TimeCounter::Instance()->CurrentTime, 29, 0.05f);

  CollectAllObjectives();
  EXPECT_EQ(Run()->State(), State::Won);
  ASSERT_TRUE(RunUntil([&] { return ui->IsWinMenuShown(); }, 5));
  EXPECT_EQ(Record().CurrentLevel, 2);
}

// The cause of the loss decides what a continue gives. After an explosion the player gets five
// seconds of invulnerability, and the countdown goes on from where it stood.
TEST_F(LevelFlowTest, AContinueAfterAnExplosionGivesInvulnerabilityNotTime) {
  BootMenu();
  PlayToRunning();
  StepSeconds(2);
  Run()->EndWithCause(Cause::EXPLOSION);
  GameplayUI* ui = Run()->UI();
  ASSERT_TRUE(RunUntil([&] { return ui->IsLoseMenuShown(); }, 5));
  EXPECT_EQ(LevelStatistics::Instance().endReason, 1);
  // Read once the lose menu is open. The countdown is paused by then, so the same value is
  // expected after the continue.
  const float left = TimeCounter::Instance()->CurrentTime;
  ui->OnPayToContinue();
  EXPECT_EQ(TimeCounter::Instance()->CurrentTime, left);
  EXPECT_NEAR(Run()->Player()->InvincibilityTimeLeft(), 5, 1e-4f);
  // The continued level can be lost again.
  TimeCounter::Instance()->CurrentTime = 0.1f;
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Lost; }, 1));
}

// No template exists for level 42, so the build fails. The player must end up in the menu with the
// curtain lifted, not behind it.
TEST_F(LevelFlowTest, AMissingLevelIsReportedAndLeadsBackToTheMenu) {
  BootMenu();
  // Starts capturing before the level is asked for, so that neither of the two messages is missed.
  platform::testing::LogCapture log;
  Record().CurrentLevel = 42;
  Shell().PlayNextLevel();
  // This message comes from Abandon; the one checked next names the template that was looked for.
  ASSERT_TRUE(RunUntil([&] { return log.Contains(platform::LogLevel::Error, "Level 42"); }, 3));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no level template at 'Snake - Levels/42'"));
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
  ASSERT_TRUE(RunUntil([&] { return !LoadingScreen::Instance()->IsShown(); }, 2));
}

// A part of the level whose every frame fails.
class BrokenEveryFrame : public platform::Component {
 protected:
  void OnFrame() override { throw std::logic_error("broken on purpose"); }
};

// A failing component must cost the level nothing but itself: it is switched off and the countdown
// keeps running.
TEST_F(LevelFlowTest, AComponentThatThrowsInItsFrameIsSwitchedOffAndTheLevelPlaysOn) {
  BootMenu();
  PlayToRunning();
  IPlayerController* player = Run()->Player();
  ASSERT_NE(player, nullptr);
  // Placed on the player's own object, where a failure that spread to its neighbours would be
  // noticed at once.
  BrokenEveryFrame& broken = player->Transform()->Owner().AddComponent<BrokenEveryFrame>();
  platform::testing::LogCapture log;
  Step();
  EXPECT_FALSE(broken.Enabled());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, std::string(platform::Engine::HOOK_FAILURE) + " in OnFrame"))
      << log.Dump();
  const float timeLeft = TimeCounter::Instance()->CurrentTime;
  StepSeconds(1);
  EXPECT_TRUE(LevelRunning());
  EXPECT_NEAR(TimeCounter::Instance()->CurrentTime, timeLeft - 1, 0.05f) << "the countdown runs on";
  // A second of frames has passed since the failure. A component that was still called would have
  // logged once more in each of them.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << log.Dump();
}

// Builds a level that can be read but not played: level 11 has a Player object with a snake, but
// nothing that marks the player. The half-built level must be gone afterwards.
TEST_F(LevelFlowTest, ALevelWithoutAPlayerMarkerIsReportedAndLeavesNoLevel) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time apart, and the folder is cleared first in case
  // an earlier run left one behind.
  const fs::path dir = fs::temp_directory_path() / ("snake-levels-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(SNAKE_TEST_ASSETS, dir, fs::copy_options::recursive);
  std::ofstream(dir / "Snake - Levels" / "11.json")
      << R"({"object": {"name": "Level 11", "components": [{"type": "LevelBehaviour"}],
                        "children": [{"name": "Player", "components": [{"type": "SnakeController"}]}]}})";
  // The assets are read from the copy from here on, so the broken level never touches the real
  // asset folder.
  platform::Resources::SetRoot(dir);
  {
    BootMenu();
    platform::testing::LogCapture log;
    Record().CurrentLevel = 11;
    Shell().PlayNextLevel();
    ASSERT_TRUE(RunUntil([&] { return log.Contains(platform::LogLevel::Error, "no active player marker"); }, 3));
    EXPECT_EQ(engine.FindObjectOfType<LevelBehaviour>(), nullptr);
    // Abandon sets Idle before it leaves for the menu, so this holds while the level scene is
    // still loaded.
    EXPECT_EQ(Run()->State(), State::Idle);
    ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, 5));
  }
  platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
  // Templates read from the temporary folder must not stay cached, or later tests could be given
  // them in place of the real ones.
  platform::Resources::ClearCache();
  fs::remove_all(dir);
}

// Opens the level scene directly and puts the shell into it, as a developer would with the switch
// on.
TEST_F(LevelFlowTest, AutoPlayStartsItsLevelInTheLevelSceneWithoutTheMenu) {
  engine.LoadScene("Snake - LevelRunner");
  platform::Instantiate("Snake - Shell");
  ASSERT_NE(GameSystem::Instance(), nullptr);
  // Set after the shell is created but before the first frame, in time for its start to read them.
  Shell().AutoPlay = true;
  Shell().AutoPlayLevel = 4;
  ASSERT_TRUE(RunUntil([&] { return Run()->State() == State::Running; }, 6));
  EXPECT_EQ(Run()->GetLevelModel()->Name, "4");
  EXPECT_EQ(Run()->Objectives().size(), 2u);
  // The record stays at level 1: playing level 4 this way does not move the player forward.
  EXPECT_EQ(Record().CurrentLevel, 1);
  EXPECT_EQ(Music(), "snake_gameplay_1");  // the level's music, not the menu's
}

// Goes through the win menu twice, first with an ad that ends late and then with one that never
// reports its end. Both must lead to the menu, the second after a much longer wait.
TEST_F(LevelFlowTest, TheWinMenuWaitsForAShownInterstitialAndGoesOnWhenItsShowNeverEnds) {
  framework::testing::AdsHarness ads(engine);
  int events = 0;
  // Hands the ads system the harness's clock and a counter for the reported events, so the test
  // controls the time between ads.
  AdsSystem::SetFrameworkResolver([&] {
    return AdsFramework{ads.Shared(), [&] { return ads.now; }, [&](const std::string& name) {
                          EXPECT_EQ(name, "VIDEO_INTERSTITIAL");
                          ++events;
                        }};
  });
  ads.system.Initialize();
  BootMenu();
  auto& show = ads.Script(platform::sdk::MediationFormat::Interstitial).show;
  for (bool endless : {false, true}) {
    ads.now += 100;  // past the gap since the last one
    show.Then(endless ? platform::sdk::Behaviour::Never() : platform::sdk::Behaviour::Late(120));
    // Set again on each pass, because the win in the pass before has raised it to 4.
    Record().CurrentLevel = 3;  // the shell's gate starts at level 3
    PlayToRunning();
    CollectAllObjectives();
    GameplayUI* ui = Run()->UI();
    ASSERT_TRUE(RunUntil([&] { return ui->IsWinMenuShown(); }, 5));
    ui->OnWinMenuContinue();
    StepSeconds(1);  // the ad is on screen: the level scene stays
    EXPECT_EQ(engine.GetScene("Snake - Menu"), nullptr);
    EXPECT_FALSE(ads.RestartChecksOn());
    // The late ad ends within five seconds. For the endless one the limit has to outlast the time
    // after which the game stops waiting.
    ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr; }, endless ? 125 : 5));
    EXPECT_TRUE(ads.RestartChecksOn());
  }
  EXPECT_EQ(ads.sdk->CallCount("ShowInterstitial"), 2);
  EXPECT_EQ(events, 1);  // the endless show counts as not shown
  // The resolver refers to local variables of this test, so it must be removed before they go out
  // of scope.
  AdsSystem::SetFrameworkResolver(nullptr);
}

// Level 1 played for ten seconds in an engine of its own, from a fresh record under
// `seed`, the stick weaving; `eachFrame` runs before every frame. Answers where every snake
// and every collectable ended up, in full precision.
std::string PlayLevelOne(uint64_t seed, const std::function<void()>& eachFrame) {
  // An engine and an empty record of its own for each call, so that nothing but the seed and
  // eachFrame can make two runs differ.
  platform::Engine run;
  platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferences>());
  platform::RegisterRenderComponents();
  RegisterGameComponents();
  platform::UseAssetScenes(run);
  // Seeded before the first scene is loaded, so draws made while the menu and the level are built
  // are covered as well.
  platform::Random::Seed(seed);
  constexpr float DT = 1.0f / 60.0f;
  run.LoadScene("Snake - Menu");
  run.Frame(DT);
  GameSystem::Instance()->PlayNextLevel();
  // At most 600 frames, ten seconds, to reach Running; the check below fails if that was not
  // enough.
  for (int i = 0; i < 600 && !(GameplaySystem::Instance() && GameplaySystem::Instance()->State() == State::Running); ++i)
    run.Frame(DT);
  EXPECT_EQ(GameplaySystem::Instance()->State(), State::Running);
  for (int frame = 0; frame < 600; ++frame) {
    // Time is worked out from the frame number and not from a clock, so each run gets exactly the
    // same stick movement. At frame 0 the stick is at (0, 1).
    const float t = static_cast<float>(frame) * DT;
    platform::InputSystem::Of(run).Action("Move").WriteValue({std::sin(t), std::cos(0.7f * t)});
    eachFrame();
    run.Frame(DT);
  }
  std::string digest;
  char buffer[96];
  auto add = [&](const std::string& name, const platform::Vec3& at) {
    // %a writes a float in hexadecimal without rounding, so the smallest difference in a position
    // changes the digest.
    std::snprintf(buffer, sizeof buffer, " %a %a", at.x, at.z);
    digest += name + buffer + "\n";
  };
  for (SnakeController* snake : run.FindObjectsOfType<SnakeController>())
    add(snake->Owner().Path() + " level " + std::to_string(snake->CurrentLevel()), snake->Visual()->Position());
  for (CollectableController* c : run.FindObjectsOfType<CollectableController>())
    if (!c->IsCollected()) add(c->Owner().Name(), c->GetTransform().Position());
  // Adds the open counts, so a difference in what was collected shows as well as one in where
  // things are.
  for (const ObjectiveModel& o : GameplaySystem::Instance()->Objectives())
    digest += "objective " + std::to_string(o.ElementNumber) + " left " + std::to_string(o.ElementCount) + "\n";
  return digest;
}

// Each run uses seed 9. One extra draw per frame from the effects, audio, retries and meta streams
// must leave the digest as it was.
TEST_F(LevelFlowTest, DrawsOfTheOtherRandomStreamsLeaveASeededLevelAsItPlays) {
  const std::string plain = PlayLevelOne(9, [] {});
  const std::string busy = PlayLevelOne(9, [] {
    platform::Random::Effects().Value();
    platform::Random::Audio().Value();
    platform::Random::Retries().Value();
    platform::Random::Meta().Value();
  });
  EXPECT_EQ(busy, plain);
  // The same draws from gameplay's own stream change the run: the digest sees it.
  const std::string shifted = PlayLevelOne(9, [] { platform::Random::Gameplay().Value(); });
  // Guards the comparison above: if the digest could not show a change in the random draws, its
  // equality would prove nothing.
  EXPECT_NE(shifted, plain);
}

class EventSystemTest : public platform::testing::EngineTest {};

// The first one finds no other event system when it is created and stays; the second finds the
// first and removes its own object.
TEST_F(EventSystemTest, ASecondEventSystemGivesWayToTheFirst) {
  platform::SceneObject& first = Make("EventSystem");
  first.AddComponent<platform::ui::EventSystem>();
  first.AddComponent<PreventDuplicateEventSystem>();
  platform::SceneObject& second = Make("EventSystem2");
  // Kept inactive until both components are on it, so that its creation check runs on the complete
  // object.
  second.SetActive(false);
  second.AddComponent<platform::ui::EventSystem>();
  second.AddComponent<PreventDuplicateEventSystem>();
  second.SetActive(true);
  // The check comes after a frame, by which time the removal has been carried out.
  Step();
  EXPECT_EQ(engine.FindObjectsOfType<platform::ui::EventSystem>().size(), 1u);
  EXPECT_NE(engine.Find("EventSystem"), nullptr);
  EXPECT_EQ(engine.Find("EventSystem2"), nullptr);
}

}  // namespace
}  // namespace game
