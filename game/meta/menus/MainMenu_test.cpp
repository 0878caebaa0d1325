// The menu scene as content holds it, driven frame by frame with a fixed clock: the first
// start into level 1, the arrival of the pending coins, the upgrades, the sound switch and
// the help entry.
#include "game/meta/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/services/help/IHelpSystem.h"
#include "game/GameComponents.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/SnakeUpgradeWidget.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/text/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Every test starts its wall clock here, 1.8 billion seconds after the Unix epoch, so texts that
// depend on time, such as the lives timer, come out the same on each run.
constexpr int64_t T0 = platform::WallClock::UNIX_EPOCH_TICKS + 1'800'000'000LL * platform::WallClock::TICKS_PER_SECOND;

// Runs the real menu scene over preferences held in memory. Record() is the live record inside the
// shell and Saved() is what has reached the preferences; tests compare the two to prove that a
// change was also stored.
class MainMenuTest : public platform::testing::EngineTest {
 protected:
  // The order counts: the preferences are in place before anything can load a record from them,
  // and the component types are registered before a scene that uses them is loaded. The en-US
  // culture gives the grouped numbers the tests expect, such as "2,000".
  void SetUp() override {
    platform::Preferences::SetCurrent(prefs);
    platform::Culture::SetCurrent("en-US");
    engine.SetWallClockTicks(T0);
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    platform::UseAssetScenes(engine);
  }
  // The culture and the project context are global, so they would leak into the next test. Only
  // some tests create a context, hence the check before the reset.
  void TearDown() override {
    platform::Culture::SetCurrent("");
    if (platform::di::ProjectContext::Exists()) platform::di::ProjectContext::Reset();
  }
  // A returning player's record, saved before the shell loads it.
  void SaveRecord(const std::function<void(PlayerModel&)>& edit) {
    // Fields that the edit leaves alone keep the defaults of PlayerModel. The upgrade test relies
    // on this: it never sets coins and starts from 2,000.
    PlayerModel record;
    edit(record);
    record.Save();
  }
  void BootMenu() {
    engine.LoadScene("Snake - Menu");
    Step();
  }
  // Looks at the condition before each frame and once more after the last one, so a change made by
  // the final step still counts. The limit is in simulated seconds, DT per frame.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += DT) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A reference to the record the game is using. Writing through it skips both the save and any
  // refresh of the menu, so tests call Refresh() themselves where the screen must follow.
  PlayerModel& Record() { return GameSystem::Instance()->RecordService().RecordForTests(); }
  MainMenu& Menu() { return *MainMenu::Instance(); }
  bool PlayShown() { return Menu()._playButtonContainer->ActiveInHierarchy(); }
  // Loads a fresh model from the preferences, so it sees only what has really been saved.
  PlayerModel Saved() {
    PlayerModel stored;
    stored.Load();
    return stored;
  }

  // The test framework builds a new fixture for each test, so every test begins with an empty
  // store. Scene loads within one test share it.
  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
};

// Without a project context the first start has to wait: three seconds pass with the start screen
// up, no play button and no level. Creating the context is what lets the level scene replace the
// menu.
TEST_F(MainMenuTest, NewPlayerGoesIntoLevelOneOnceTheFrameworkExists) {
  BootMenu();
  ASSERT_NE(MainMenu::Instance(), nullptr);
  EXPECT_TRUE(Menu()._firstStartScreen->ActiveSelf());
  StepSeconds(3);
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(engine.GetScene("Snake - LevelRunner"), nullptr);
  EXPECT_EQ(Menu()._coinsCounter->GetText(), "2,000");  // never refreshed

  platform::di::ProjectContext::Create();
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - LevelRunner") != nullptr; }, 5));
  EXPECT_EQ(engine.GetScene("Snake - Menu"), nullptr);
  EXPECT_TRUE(prefs->HasKey(PlayerModel::PREFS_KEY));  // the lives system saved the record
}

// The three cases run on one record, so the coins add up from case to case: 1000, then 1130, then
// 1133. That is why each case reads its own starting amount instead of expecting a fixed one.
TEST_F(MainMenuTest, ArrivalCreditsThePendingCoinsBeforeThePlayButtonAppears) {
  SaveRecord([](PlayerModel& r) {
    r.CurrentLevel = 3;
    r.Coins = 1000;
  });
  struct Case {
    const char* name;
    int coins, express, stars;
    float shownAfter;  // seconds from the first frame
  } cases[] = {
      {"nothing pending", 0, 0, 0, 1.0f},
      // 130 coins fly as 50, 25, 25, five of 5 and five of 1: thirteen icons 0.1 s apart,
      // then 1 s each for the coins and the stars.
      {"coins and stars", 130, 0, 2, 1.0f + 1.3f + 1 + 1},
      {"every kind", 3, 1, 1, 1.0f + 0.3f + 1 + 1 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootMenu();
    // The pending amounts are set on the live record after the first frame, which works because
    // the arrival only starts handing them out about a second later.
    Record().PendingCoins = c.coins;
    Record().PendingExpressRailwayItems = c.express;
    Record().PendingStars = c.stars;
    const int coinsBefore = Record().Coins;
    EXPECT_EQ(Menu()._levelCounter->GetText(), "3");
    EXPECT_EQ(Menu()._coinsCounter->GetText(), platform::Culture::Current().FormatInteger(coinsBefore));
    EXPECT_FALSE(Menu()._firstStartScreen->ActiveSelf());
    const double start = platform::Time::TimeSinceStart();
    // Brackets the moment from both sides. For "coins and stars" the sum is 4.3 s: the button must
    // still be hidden at 4.2 s and must appear within the next 0.3 s.
    StepSeconds(c.shownAfter - 0.1f);
    EXPECT_FALSE(PlayShown());
    ASSERT_TRUE(RunUntil([&] { return PlayShown(); }, 0.3f)) << platform::Time::TimeSinceStart() - start;
    EXPECT_NEAR(platform::Time::TimeSinceStart() - start, c.shownAfter, 0.1);
    StepSeconds(1.5f);  // the last icons land
    EXPECT_EQ(Record().Coins, coinsBefore + c.coins);
    EXPECT_EQ(Menu()._coinsCounter->GetText(), platform::Culture::Current().FormatInteger(coinsBefore + c.coins));
    EXPECT_EQ(Record().PendingCoins + Record().PendingExpressRailwayItems + Record().PendingStars, 0);
    EXPECT_EQ(Saved().Coins, coinsBefore + c.coins);
  }
}

TEST_F(MainMenuTest, ThePlayButtonLaunchesTheCurrentLevel) {
  SaveRecord([](PlayerModel& r) { r.CurrentLevel = 2; });
  BootMenu();
  // With nothing pending the button appears after one second, so 1.5 s is enough.
  StepSeconds(1.5f);
  ASSERT_TRUE(PlayShown());
  Menu()._playButton->Press();
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - LevelRunner") != nullptr; }, 3));
}

// Reloading the menu removes the scene while icons are in the air. The coins they carry must be
// neither lost nor paid twice, in the live record and in the saved one.
TEST_F(MainMenuTest, LeavingTheMenuCreditsCoinsStillInFlight) {
  SaveRecord([](PlayerModel& r) {
    r.CurrentLevel = 2;
    r.Coins = 0;
  });
  BootMenu();
  Record().PendingCoins = 500;
  StepSeconds(1.25f);  // some icons launched, none landed
  engine.LoadScene("Snake - Menu");
  Step();
  // Shorter than the one second before the next arrival starts, so the amounts checked below come
  // from leaving alone and not from icons of the second visit.
  StepSeconds(0.5f);
  EXPECT_GE(Record().Coins, 100);
  // Coins are credited by whole icons, here of 50 each. At 0.1 s apart at least two have taken
  // off, hence the lower bound of 100.
  EXPECT_EQ(Record().Coins % 50, 0);
  EXPECT_EQ(Saved().Coins, Record().Coins);
  // Each coin once: what was credited is no longer pending, and the next visit flies only
  // what never took off.
  const int creditedOnLeaving = Record().Coins;
  EXPECT_EQ(Record().PendingCoins, 500 - creditedOnLeaving);
  ASSERT_TRUE(RunUntil([&] { return PlayShown(); }, 10));
  StepSeconds(1.5f);
  EXPECT_EQ(Record().Coins, 500);
  EXPECT_EQ(Record().PendingCoins, 0);
  EXPECT_EQ(Saved().Coins, 500);
}

TEST_F(MainMenuTest, UpgradesCostAndApplyAsThePricesSay) {
  SaveRecord([](PlayerModel& r) { r.CurrentLevel = 2; });
  BootMenu();
  SnakeUpgradeWidget& level = *Menu()._initialLevelWidget;
  SnakeUpgradeWidget& speed = *Menu()._initialSpeedWidget;
  SnakeUpgradeWidget& power = *Menu()._initialPowerWidget;
  EXPECT_EQ(level._cost->GetText(), "150");
  EXPECT_EQ(speed._cost->GetText(), "400");
  EXPECT_EQ(power._cost->GetText(), "600");
  EXPECT_EQ(level._level->GetText(), "Lvl+1");
  EXPECT_EQ(speed._level->GetText(), "+1%");

  // 2000 coins less the price of 400 leave 1600, and the next step costs 475.
  speed.Button()->Press();
  EXPECT_EQ(Record().Coins, 1600);
  EXPECT_EQ(Record().InitialSpeed, 2);
  EXPECT_EQ(speed._level->GetText(), "+2%");
  EXPECT_EQ(speed._cost->GetText(), "475");
  EXPECT_EQ(Menu()._coinsCounter->GetText(), "1,600");

  // Exactly the cost is enough and leaves nothing; one coin short greys the step.
  Record().Coins = 150;
  Menu().Refresh();
  EXPECT_TRUE(level.Button()->Interactable());
  EXPECT_EQ(level._cost->color, level._costAffordableColor);
  level.Button()->Press();
  EXPECT_EQ(Record().Coins, 0);
  EXPECT_EQ(Record().InitialLevel, 2);
  // The purchase raised the price from 150 to 175, so 174 is the largest amount that must be
  // refused.
  Record().Coins = 174;
  Menu().Refresh();
  EXPECT_FALSE(level.Button()->Interactable());
  EXPECT_EQ(level._cost->color, level._costUnaffordableColor);
  EXPECT_EQ(level._images[0]->material, level._disableMat);
  // Calls the purchase directly, past the greyed button: the method has to check the price itself
  // and leave both coins and level untouched.
  Menu().BuyInitialLevel();
  EXPECT_EQ(Record().Coins, 174);
  EXPECT_EQ(Record().InitialLevel, 2);
}

TEST_F(MainMenuTest, PowerUpgradeGivesOneRandomBoosterAndSavesIt) {
  SaveRecord([](PlayerModel& r) {
    r.CurrentLevel = 2;
    r.Coins = 600;
  });
  BootMenu();
  // A copy, not a reference, so that it still holds the old counts after the booster has been
  // granted.
  const auto before = Record().BoostersInventory;
  Menu()._initialPowerWidget->Button()->Press();
  EXPECT_EQ(Record().Coins, 0);
  EXPECT_EQ(Record().InitialPower, 2);
  EXPECT_EQ(Record().BoostersInventory, before);  // granted when the icon lands
  // The gift leaves from the power upgrade's own place.
  Step();
  const platform::ui::RectTransform* layer = UIElementMover::Instance()->spawnParent.Get();
  ASSERT_NE(layer, nullptr);
  const platform::Transform* icon = nullptr;
  // Inactive children are passed over, so the icon found is one that is actually on show.
  for (int i = 0; i < layer->ChildCount(); ++i)
    if (layer->GetChild(i)->Owner().ActiveSelf()) icon = layer->GetChild(i);
  ASSERT_NE(icon, nullptr);
  const platform::Vec3 origin = Menu()._boosterRewardOrigin->Position();
  EXPECT_NEAR(icon->Position().x, origin.x, 1);
  EXPECT_NEAR(icon->Position().y, origin.y, 1);
  StepSeconds(1.5f);
  int gained = 0;
  // Which booster is given is random, so the gains of all three kinds are added up: the sum is 1
  // whichever one came.
  for (IGB_Boosters kind : {IGB_Boosters::MAGNET, IGB_Boosters::HOURGLASS, IGB_Boosters::SPEED_BOOST})
    gained += Record().BoostersInventory[kind] - before.at(kind);
  EXPECT_EQ(gained, 1);
  EXPECT_EQ(Saved().BoostersInventory, Record().BoostersInventory);
  EXPECT_EQ(Saved().InitialPower, 2);
}

TEST_F(MainMenuTest, SoundButtonMutesBothAndShowsTheMutedView) {
  SaveRecord([](PlayerModel& r) { r.CurrentLevel = 2; });
  BootMenu();
  AudioSystem& audio = *AudioSystem::Instance();
  // Starts from a mixed state, music muted and sound not. The press must mute both; flipping each
  // one separately would switch the music back on.
  audio.MusicService()->IsMuted(true);  // only the music
  SoundButton& sound = *engine.FindObjectOfType<SoundButton>();
  sound._button->Press();
  EXPECT_TRUE(audio.SoundService()->IsMuted());
  EXPECT_TRUE(audio.MusicService()->IsMuted());
  EXPECT_TRUE(sound._disableView->ActiveSelf());
  EXPECT_FALSE(sound._enableView->ActiveSelf());
  sound._button->Press();
  EXPECT_FALSE(audio.MusicService()->IsMuted());
  EXPECT_TRUE(sound._enableView->ActiveSelf());
}

TEST_F(MainMenuTest, HelpButtonOpensTheQuestionsOnceTheFrameworkHasAHelpSystem) {
  // Counts the calls, which tells the questions page apart from the conversation page.
  struct Help : framework::IHelpSystem {
    void ShowConversation() override { ++conversations; }
    void ShowFAQS() override { ++faqs; }
    int conversations = 0, faqs = 0;
  };
  SaveRecord([](PlayerModel& r) { r.CurrentLevel = 2; });
  BootMenu();
  HelpButton& button = *engine.FindObjectOfType<HelpButton>();
  ASSERT_TRUE(button._button);
  button._button->Press();  // no framework yet: nothing
  auto help = std::make_shared<Help>();
  platform::di::ProjectContext::Create();
  button._button->Press();  // a framework without a help system: nothing
  platform::di::ProjectContext::Instance().Bind<framework::IHelpSystem>().FromInstance(help);
  button._button->Press();
  EXPECT_EQ(help->faqs, 1);
  EXPECT_EQ(help->conversations, 0);
}

TEST_F(MainMenuTest, MenuLivesViewShowsTheCountAndTimer) {
  SaveRecord([](PlayerModel& r) {
    r.CurrentLevel = 2;
    r.Lives = 3;
  });
  BootMenu();
  Step();
  LivesSystemMainMenu& view = *engine.FindObjectOfType<LivesSystemMainMenu>();
  EXPECT_EQ(view._liveCounter->GetText(), "3");
  EXPECT_EQ(view._timeCounter->GetText(), "14:59");
  LivesSystem::Instance()->ActivateInfiniteLives(125);
  Step();
  EXPECT_EQ(view._liveCounter->GetText(), "\xE2\x88\x9E");
  // 125 seconds less one frame is just under 2:05, and the view drops the fraction, which gives
  // 02:04.
  EXPECT_EQ(view._timeCounter->GetText(), "02:04");
  LivesSystem::Instance()->AddLives(100);
  // 200 seconds are more than what is left of the 125, so the infinite period runs out and the
  // lives added during it come into view: a full count reads MAX and its timer stands at zero.
  LivesSystem::Instance()->Tick(200);
  LivesSystem::Instance()->Tick(1);
  EXPECT_EQ(view._liveCounter->GetText(), "MAX");
  EXPECT_EQ(view._timeCounter->GetText(), "00:00");
}

}  // namespace
}  // namespace game
