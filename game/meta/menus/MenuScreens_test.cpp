// The menu scene's biome list, max-level popup, pre-level menu and hard-level look, as
// content holds them, driven with pointer taps through the event system.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/kernel/data/InAppStaticModel.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "game/gameplay/services/ThemeSystem.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/BiomaWidget.h"
#include "game/meta/menus/InfoMenus.h"
#include "game/meta/menus/MainMenuLevelDifficulty.h"
#include "game/meta/menus/PlayMenu.h"
#include "game/meta/purchases/PurchaseLivesMenu.h"
#include "game/meta/winstreak/WinStreakInfoMenu.h"
#include "game/testing/GameTestFixture.h"
#include "modules/ui/UIScrollUtils.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Helpers for booting the menu at a chosen level and for reaching its objects by path. Popups are
// found while they are still closed, so a test can hold one before it opens.
class MenuScreensTest : public testing::GameTest {
 protected:
  // Sets the level and streak in two places: the saved record serves the first boot of a test, the
  // live one serves later boots, when the shell no longer reads the saved values.
  void BootAt(int level, int streak = 0) {
    PlayerModel record;
    record.CurrentLevel = level;
    record.CurrentWinStreak = streak;
    record.Save();
    if (GameSystem::Instance()) {  // the shell stays across menu loads with the record it read
      Record().CurrentLevel = level;
      Record().CurrentWinStreak = streak;
    }
    BootMenu();
    StepSeconds(3);  // the menu's own arrival is over
  }
  // The part before the first slash is looked up in the whole scene, the rest below that object:
  // "Menu/Canvas/PlayMenu" finds "Menu" and then its child "Canvas/PlayMenu". A missing object
  // throws with its path, so a test stops there instead of following a null pointer.
  platform::SceneObject& Find(const std::string& path) {
    platform::SceneObject* found = engine.Find(path.substr(0, path.find('/')));
    if (found && path.find('/') != std::string::npos) found = found->FindChild(path.substr(path.find('/') + 1));
    if (!found) throw std::runtime_error("no " + path);
    return *found;
  }
  void Tap(const std::string& path) { TapOn(Find(path)); }
  static std::string TextOf(const platform::Ref<platform::ui::Text>& text) { return text->GetText(); }
};

// Three biomes of ten levels each in place of the game's own.
class BiomeListTest : public MenuScreensTest {
 protected:
  // The replacement database has to be in place before BootAt loads the menu. Both ends of a range
  // belong to the biome: Forest has levels 1 to 10, Beach 11 to 20 and Cave 21 to 30.
  void SetUp() override {
    MenuScreensTest::SetUp();
    auto database = std::make_shared<ThemeDatabase>();
    const std::pair<const char*, int> themes[] = {{"Forest", 1}, {"Beach", 11}, {"Cave", 21}};
    for (const auto& [name, first] : themes) {
      auto theme = std::make_shared<ThemeAsset>();
      theme->Name = std::string("T_") + name;
      theme->MinLevel = first;
      theme->MaxLevel = first + 9;
      theme->BiomasMenuLockedIllustration = std::string(name) + "_locked";
      theme->BiomasMenuUnlockedIllustration = std::string(name) + "_unlocked";
      database->_themes.push_back({std::string("Themes/") + name, theme});
      // Kept so that a test can change the very theme object the database hands out.
      if (first == 11) beach = theme;
    }
    platform::Resources::Override<ThemeDatabase>("Themes/ThemeDatabase", database);
  }
  BiomasMenu& Menu() { return *Find("Menu/Canvas/BiomasPopup").GetComponent<BiomasMenu>(); }
  std::shared_ptr<ThemeAsset> beach;
};

// Level 12 lies in Beach, so Forest and Beach are open, Cave is locked until 21, and Beach is the
// entry to scroll to.
TEST_F(BiomeListTest, ShowsEveryBiomeOnceAndScrollsToTheCurrentOneOnEveryShow) {
  BootAt(12);
  BiomasMenu& menu = Menu();
  EXPECT_FALSE(menu.Owner().ActiveSelf());
  Tap("Menu/Canvas/BiomasButton");
  ASSERT_TRUE(menu.IsVisible());
  // The three themes and one closing entry, UNKNOWN, which stands for biomes still to come and is
  // not shown as locked.
  ASSERT_EQ(menu.EntryCount(), 4u);

  struct Entry {
    const char* id;
    const char* name;
    const char* illustration;
    bool locked;
  } entries[] = {{"T_Forest", "Forest", "Forest_unlocked", false},
                 {"T_Beach", "Beach", "Beach_unlocked", false},
                 {"T_Cave", "Cave", "Cave_locked", true},
                 {"UNKNOWN", "Coming soon", "ui_panel", false}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(menu.Entry(e.id), nullptr);
    BiomaWidget& widget = *menu.Entry(e.id)->Owner().GetComponent<BiomaWidget>();
    EXPECT_EQ(TextOf(widget._bionaNameLabel), e.name);
    EXPECT_EQ(widget._biomaIllustration->sprite, e.illustration);
    EXPECT_EQ(widget._lockedContent->ActiveSelf(), e.locked);
  }
  // A locked biome shows how far the player is through the current one (11 to 20).
  BiomaWidget& cave = *menu.Entry("T_Cave")->Owner().GetComponent<BiomaWidget>();
  EXPECT_EQ(TextOf(cave._biomaLevelUnlockedLabel), "Unlocks at level 21");
  // Level 12 is one step past Beach's first level, 11. The label sets that step against the ten
  // levels of the biome, the slider against the nine steps that lie between 11 and 20.
  EXPECT_EQ(TextOf(cave._biomaProgressLabel), "1/10");
  EXPECT_FLOAT_EQ(cave._biomaProgressSlider->Value(), 1.0f / 9);
  // Entries follow the list's order down the scroll view.
  EXPECT_GT(menu.Entry("T_Forest")->GetTransform().Position().y, menu.Entry("UNKNOWN")->GetTransform().Position().y);

  platform::ui::ScrollRect& scroll = *menu._biomasScroll;
  // The expected position is worked out once from the layout and then used for both rounds.
  const float centred = modules::ui::UIScrollUtils::GetScrollToCenterPos(scroll, *menu.Entry("T_Beach"));
  // The tap above opened the popup for the first round; the first round opens it again at its end
  // for the second. The running count of scrolls shows that each opening starts exactly one.
  for (int show = 1; show <= 2; ++show) {
    SCOPED_TRACE(show);
    // Back to the top, so that the second round cannot pass merely because the first one left the
    // view in the right place.
    scroll.SetVerticalNormalizedPosition(1);
    const platform::SceneObject* firstWidget = &menu.Entry("T_Forest")->Owner();
    // Stops just short of the delay: no scroll of this round may have started yet. The next wait
    // covers the rest of the delay and the whole movement, with 0.1 s to spare.
    StepSeconds(BiomasMenu::SCROLL_DELAY - 0.1f);
    EXPECT_EQ(menu.ScrollsStarted(), show - 1);
    StepSeconds(0.1f + BiomasMenu::SCROLL_DURATION + 0.1f);
    EXPECT_EQ(menu.ScrollsStarted(), show);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), centred, 0.01f);
    // If the centred position were the top itself, the check above would hold without any
    // scrolling.
    EXPECT_NE(centred, 1.0f);

    Tap("Menu/Canvas/BiomasPopup/Panel/Close");
    EXPECT_TRUE(menu.IsHiding());
    StepSeconds(0.3f);
    EXPECT_FALSE(menu.Owner().ActiveSelf());
    if (show == 1) Tap("Menu/Canvas/BiomasButton");
    EXPECT_EQ(&menu.Entry("T_Forest")->Owner(), firstWidget) << "built once";
    EXPECT_EQ(menu.EntryCount(), 4u);
  }
}

// Uses the game's own themes. With the first and last level equal there are no steps to divide by,
// and the progress must come out as full instead of as zero over zero.
TEST_F(MenuScreensTest, ABiomeOfOneLevelCountsAsComplete) {
  BootAt(10);  // Volcano: levels 10 to 10
  const ThemeAsset* volcano = ThemeSystem::Instance().GetTheme("Volcano");
  ASSERT_NE(volcano, nullptr);
  const BiomaWidgetModel model(*volcano, "Volcano");
  EXPECT_FLOAT_EQ(model.BiomaProgress(), 1.0f);
  EXPECT_EQ(model.BiomaProgressLabel(), "0/1");
}

TEST_F(BiomeListTest, ACurrentThemeThatNoEntryCarriesScrollsNowhere) {
  BootAt(12);
  // The entries have to be built before the rename. They are then filed under "T_Beach", while the
  // current theme answers to "T_Renamed" and finds no entry.
  Menu().Initialize();
  beach->Name = "T_Renamed";  // the current theme's name no longer matches its entry
  Menu()._biomasScroll->SetVerticalNormalizedPosition(1);
  Menu().Show();
  StepSeconds(1);
  EXPECT_EQ(Menu().ScrollsStarted(), 0);
  EXPECT_FLOAT_EQ(Menu()._biomasScroll->VerticalNormalizedPosition(), 1);
}

TEST_F(MenuScreensTest, MaxLevelPopupOpensAndClosesFromItsButton) {
  BootAt(2);
  MaxLevelInfoMenu& info = *Find("Menu/Canvas/MaxLevelInfoPopup").GetComponent<MaxLevelInfoMenu>();
  Tap("Menu/Canvas/MaxLevelInfoButton");
  ASSERT_TRUE(info.IsVisible());
  EXPECT_TRUE(info.IsInitialized());
  Tap("Menu/Canvas/MaxLevelInfoPopup/Panel/Close");
  EXPECT_TRUE(info._animator->IsInState("Close"));
  // The popup is still playing its closing animation here. Once that has ended and the object is
  // inactive, the button below opens it again.
  info.Show();
  EXPECT_FALSE(info.IsVisible()) << "ignored while hiding";
  StepSeconds(0.3f);
  EXPECT_FALSE(info.Owner().ActiveSelf());
  Tap("Menu/Canvas/MaxLevelInfoButton");
  EXPECT_TRUE(info.IsVisible());
}

// Counts how often each callback of the play menu runs. The counters are not reset by a new boot,
// so later expectations in a test include the earlier calls.
class PlayMenuTest : public MenuScreensTest {
 protected:
  // Looked up anew on each call, because every boot builds a new scene with a new menu in it.
  PlayMenu& Menu() { return *Find("Menu/Canvas/PlayMenu").GetComponent<PlayMenu>(); }
  void Show() {
    Menu().Show([this] { ++continued; }, [this] { ++closed; });
    Step();
  }
  int continued = 0, closed = 0;
};

TEST_F(PlayMenuTest, ShowsTheLevelAndTheWinStreakFromLevelTwentyThree) {
  struct Case {
    int level, streak;
    const char* label;
    bool locked;
    const char* progress;
  } cases[] = {{5, 0, "5", true, ""}, {22, 1, "9", true, ""}, {23, 2, "9", false, "2/3"}};
  // The cases sit around two limits. The level label stops at 9, so levels 22 and 23 both read
  // "9", and the win streak is locked at 22 but open at 23.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    BootAt(c.level, c.streak);
    PlayMenu& menu = Menu();
    EXPECT_FALSE(menu._popup->ActiveSelf());
    Show();
    EXPECT_TRUE(menu._popup->ActiveInHierarchy());
    EXPECT_EQ(TextOf(menu._levelNumberLabel), c.label);
    EXPECT_EQ(menu._winStreakLockedContent->ActiveSelf(), c.locked);
    EXPECT_EQ(menu._winStreakUnlockedContent->ActiveSelf(), !c.locked);
    EXPECT_EQ(menu._renderTextureCamera->ActiveSelf(), !c.locked);
    if (c.locked) {
      EXPECT_EQ(TextOf(menu._winStreackLockedLabel), "Win streaks unlock at level 23");
      continue;
    }
    EXPECT_EQ(TextOf(menu._currentWinStreakProgress), c.progress);
    // The slider starts at zero on every show and is still on its way after one frame. It reaches
    // two thirds, for a streak of 2 out of 3, within the next 0.3 s.
    EXPECT_LT(menu._currentWinStreakSlider->Value(), 2.0f / 3);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(menu._currentWinStreakSlider->Value(), 2.0f / 3);
    Tap("Menu/Canvas/PlayMenu/Popup/Panel/WinStreak/Info");
    EXPECT_TRUE(Find("Menu/Canvas/WinStreakInfo").GetComponent<WinStreakInfoMenu>()->IsVisible());
  }
}

TEST_F(PlayMenuTest, AcceptTakesTheChosenBoostersOrOpensTheLivesShopWithoutLives) {
  BootAt(6);
  PlayMenu& menu = Menu();
  Tap("Menu/Canvas/PlayMenu/Popup/Panel/Accept");
  EXPECT_EQ(continued, 0) << "ignored before Show";

  Show();
  EXPECT_TRUE(menu.IsListening());
  // Chosen directly on the widget. The first booster stays unselected, so exactly one asset must
  // reach the record.
  menu._booster2->_boosterSelected = true;
  Tap("Menu/Canvas/PlayMenu/Popup/Panel/Accept");
  EXPECT_EQ(continued, 1);
  ASSERT_EQ(Record().PreGameSelectedBoosters.size(), 1u);
  EXPECT_EQ(Record().PreGameSelectedBoosters[0], menu._booster2->_boosterAsset.asset);
  EXPECT_FALSE(menu.IsListening());
  Tap("Menu/Canvas/PlayMenu/Popup/Panel/Accept");
  EXPECT_EQ(continued, 1) << "the callback runs once";

  // No lives: the lives shop opens and the level waits for it.
  Record().PreGameSelectedBoosters.clear();
  BootAt(6);
  LivesSystem& livesLeft = *LivesSystem::Instance();
  // Spends lives until none are left. The bound of ten keeps the loop from running forever if the
  // count should not fall.
  for (int i = 0; i < 10 && livesLeft.HasLives(); ++i) livesLeft.SpendLife();
  ASSERT_FALSE(livesLeft.HasLives());
  PlayMenu& again = Menu();
  Show();
  Tap("Menu/Canvas/PlayMenu/Popup/Panel/Accept");
  // Still the one call from the first half: the level must not start while the shop is open.
  EXPECT_EQ(continued, 1);
  PurchaseLivesMenu& lives = *again._purchaseLivesMenu;
  EXPECT_TRUE(lives.IsVisible());
  EXPECT_TRUE(again.IgnoresButtons());
  // Accepting without lives leaves the play menu open, so it goes on listening for purchases. It
  // stops only when a level starts or the menu closes.
  EXPECT_TRUE(again.IsListening());
  Tap("Menu/Canvas/PurchaseLivesPopup/Panel/Close");
  StepSeconds(0.5f);
  EXPECT_FALSE(again.IgnoresButtons()) << "closing the shop gives the buttons back";

  Tap("Menu/Canvas/PlayMenu/Popup/Panel/Close");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(again._popup->ActiveSelf());
  EXPECT_FALSE(again.IsListening());
}

TEST_F(PlayMenuTest, APurchaseHoldsTheButtonsUntilItEnds) {
  BootAt(6);
  Show();
  PlayMenu& menu = Menu();
  // The flag is static and may carry a value from an earlier test, so it is set to a known one
  // first.
  GameplayUI::IgnoreButtonCallbaks = false;
  menu.OnPurchaseInAppStart(framework::InAppStaticModel());
  EXPECT_TRUE(GameplayUI::IgnoreButtonCallbaks);
  // This handler uses neither argument, so null pointers will do.
  menu.OnPurchaseInAppCancel(nullptr, nullptr);
  EXPECT_FALSE(GameplayUI::IgnoreButtonCallbaks);
  GameplayUI::IgnoreButtonCallbaks = true;
  // Without a product there is no reward to wait for, so the flag must fall at once and not after
  // a reward callback.
  menu.OnPurchaseInAppSuccess(nullptr, nullptr);
  EXPECT_FALSE(GameplayUI::IgnoreButtonCallbaks) << "nothing to grant";
}

TEST_F(MenuScreensTest, AHardNextLevelChangesTheMenusLook) {
  for (const int level : {7, 2}) {  // level 7's data says difficulty 2, level 2's 0
    SCOPED_TRACE(level);
    PlayerModel record;
    record.CurrentLevel = level;
    record.Save();
    if (GameSystem::Instance()) Record().CurrentLevel = level;
    // Loads the scene directly instead of through BootAt, because the test has to step in between
    // the building of the scene and the start of its components.
    engine.LoadScene("Snake - Menu");
    Step();  // the scene is built; its starts come with the next frame
    // An inactive listener is found and told as well.
    Find("LevelDifficulty/Ground").SetActive(false);
    Step();
    Step();
    const bool hard = level == 7;
    EXPECT_EQ(Find("Menu/Canvas/HardLevelBadge").ActiveSelf(), hard);
    // At an ordinary level the renderer is left with no material name of its own.
    EXPECT_EQ(Find("LevelDifficulty/Ground").GetComponent<platform::Renderer>()->material, hard ? "HardLevelGround" : "");
    const platform::Animator& mood = *Find("LevelDifficulty/Mood").GetComponent<platform::Animator>();
    if (hard) EXPECT_EQ(mood.CurrentStateName(), "Storm");
    else EXPECT_TRUE(mood.IsInState("Calm") || mood.IsInState("Breeze")) << mood.CurrentStateName();
    // The count is three at both levels although the ground was switched off before the listeners
    // were gathered.
    EXPECT_EQ(Find("LevelDifficulty").GetComponent<MainMenuLevelDifficultyService>()->Listeners().size(), 3u);
  }
}

}  // namespace
}  // namespace game
