/*
 * Drives one menu through shows, hides, focus changes, sorting and customization, and checks the
 * order of its hooks in a journal that the menu, the event listeners and the customizers all write
 * to. Show and Hide change nothing within the call: Step lets their sequence start, and Settle
 * runs it past its 0.2 seconds. The instant variants and Tick take effect at once, so they are
 * checked without stepping. Tests clear the journal between phases where they compare its whole
 * content.
 */
#include "framework/kernel/ui/Menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "platform/di/Container.h"
#include "platform/media/ParticleSystem.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Button.h"

namespace framework::Game::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::LogLevel;
using platform::testing::LogCapture;
using testing::RecordingMenu;

class MenuBaseTest : public testing::MenuTest {
 protected:
  // The menu starts out hidden because its object is inactive when Initialize runs; the
  // customization test leaves its object active and gets a visible menu.
  MenuBaseTest() : menu(MakeRecordingMenu("Popup")) {
    menu.Owner().SetActive(false);
    menu.Initialize();
    // The listeners write into the same journal as the hooks, so one ElementsAre also proves that
    // the event comes after PostShow or PostHide.
    connections.push_back(menu.onShow.AddListener([this](Menu& m) { journal.push_back("onShow " + m.Owner().Name()); }));
    connections.push_back(menu.onHide.AddListener([this](Menu& m) { journal.push_back("onHide " + m.Owner().Name()); }));
    // Drops the entry that Initialize wrote, so that each test starts with an empty journal.
    journal.clear();
  }
  // Dereferenced without a check: MakeMenu adds a canvas group to every root it builds.
  platform::ui::CanvasGroup& Group() { return *menu.Owner().GetComponent<platform::ui::CanvasGroup>(); }

  RecordingMenu& menu;
  LogCapture log;
};

TEST_F(MenuBaseTest, ATweenedShowAndHideChangeStateWhenTheirSequencePlays) {
  EXPECT_FALSE(menu.IsVisible()) << "authored inactive";
  menu.Owner().SetActive(true);
  menu.Show();
  EXPECT_FALSE(menu.IsTransitioning()) << "nothing changes before the sequence plays";
  // The first frame plays the opening of the sequence; its interval of 0.2 seconds is still
  // running, so the menu is caught in mid-transition.
  Step();
  EXPECT_TRUE(menu.IsTransitioning());
  // While the show runs, the group still catches touches, but its controls don't react to them.
  EXPECT_FALSE(Group().interactable);
  EXPECT_TRUE(Group().blocksRaycasts);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "#UI# Trying to show element Popup"));
  Settle();
  EXPECT_THAT(journal, ElementsAre("Popup.PreShow", "Popup.ShowAnimation", "Popup.PostShow", "onShow Popup"));
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_FALSE(menu.IsTransitioning());
  EXPECT_TRUE(Group().interactable);
  EXPECT_TRUE(log.Contains("#UI# Element Popup finished showing."));

  // Ticks count only while visible; a tweened show starts the count again.
  menu.Tick(0.5f);
  // Half a second is counted by the one Tick made while visible; the frames stepped by Settle add
  // nothing.
  EXPECT_FLOAT_EQ(menu.VisibleElapsedTime(), 0.5f);
  journal.clear();
  menu.Hide();
  Settle();
  EXPECT_THAT(journal, ElementsAre("Popup.PreHide", "Popup.HideAnimation", "Popup.PostHide", "onHide Popup"));
  EXPECT_TRUE(log.Contains("#UI# Element Popup finished hidding."));
  EXPECT_FALSE(menu.IsVisible());
  // After a hide the group is interactable again, and only blocksRaycasts stays off, which lets
  // touches through to what lies behind.
  EXPECT_TRUE(Group().interactable);
  EXPECT_FALSE(Group().blocksRaycasts);
  // A tick while hidden neither reaches TickInternal nor adds time, so the count stays at 1 and
  // the time at 0.5.
  menu.Tick(0.5f);
  EXPECT_FLOAT_EQ(menu.VisibleElapsedTime(), 0.5f);
  EXPECT_EQ(menu.ticks, 1);
  menu.Show();
  Settle();
  // The second tweened show took the time from 0.5 back to 0.
  EXPECT_FLOAT_EQ(menu.VisibleElapsedTime(), 0);
}

TEST_F(MenuBaseTest, OverlappingAndRepeatedShowsAndHidesAreIgnoredWithTheirWarnings) {
  menu.Owner().SetActive(true);
  // Two shows asked in one frame: the guard sees only what played, so both run in full.
  menu.Show();
  menu.Show();
  Step();
  EXPECT_THAT(journal, ElementsAre("Popup.PreShow", "Popup.ShowAnimation", "Popup.PreShow", "Popup.ShowAnimation"));

  // While transitioning, a show and a hide change nothing.
  menu.Show();
  // Both requests fall inside the running 0.2 seconds, so each leaves just its warning.
  menu.Hide();
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "#UI# Element Popup is transitioning. Show operation ignored."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "#UI# Element Popup is transitioning. Hide operation ignored."));
  Settle();
  EXPECT_TRUE(menu.IsVisible());

  // From here the refused Show and Hide must add no entry; the three hooks of HideInstantly are
  // all that the final check allows.
  journal.clear();
  menu.Show();
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "#UI# Element Popup is already visible. Show operation ignored."));
  // Takes effect within the call, so the Hide right after it already meets a hidden menu.
  menu.HideInstantly();
  menu.Hide();
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "#UI# Element Popup is already hidden. Hide operation ignored."));
  EXPECT_THAT(journal, ElementsAre("Popup.PreHide", "Popup.HideInstantly", "Popup.PostHide"));
}

TEST_F(MenuBaseTest, InstantShowAndHideLeaveTheCanvasGroupTheTimerAndTheEventsAlone) {
  menu.Owner().SetActive(true);
  // A tweened show comes first because it leaves known values: interactable on and the time at 0,
  // which the tick then raises to 1.
  menu.Show();
  Settle();
  menu.Tick(1);
  // The opposite of what a finished tweened show leaves, so an instant show that wrote to the
  // group would be noticed.
  Group().interactable = false;
  journal.clear();
  menu.HideInstantly();
  menu.ShowInstantly();
  // There are no onHide or onShow entries, although the fixture listens to both events.
  EXPECT_THAT(journal, ElementsAre("Popup.PreHide", "Popup.HideInstantly", "Popup.PostHide", "Popup.PreShow",
                                   "Popup.ShowInstantly", "Popup.PostShow"));
  EXPECT_TRUE(menu.IsVisible());
  EXPECT_FALSE(Group().interactable);
  EXPECT_FLOAT_EQ(menu.VisibleElapsedTime(), 1);
}

TEST_F(MenuBaseTest, TheBackButtonRaisesTheCloseRequestThroughTheCloseButtonWhileFocused) {
  int requests = 0;
  connections.push_back(menu.onCloseButtonClicked.AddListener([&](Menu&) { ++requests; }));
  menu.OnAndroidBackButtonClicked();
  EXPECT_EQ(requests, 1) << "no close button: the request is raised directly";

  platform::SceneObject& close = MakeImage("Close", menu.Owner(), 0, 0, 50, 50);
  auto& button = close.AddComponent<platform::ui::Button>();
  int buttonClicks = 0;
  connections.push_back(button.onClick.AddListener([&] { ++buttonClicks; }));
  // Set before GainFocus, since gaining focus is what subscribes the menu to its button.
  menu.closeButton = &button;
  menu.GainFocus();
  menu.GainFocus();  // subscribing again first unsubscribes: one listener
  // The back button now clicks the close button, whose click raises the request. Requests go from
  // 1 to 2; a second listener left by the repeated GainFocus would make it 3.
  menu.OnAndroidBackButtonClicked();
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(requests, 2);
  menu.LoseFocus();
  menu.OnAndroidBackButtonClicked();
  EXPECT_EQ(buttonClicks, 2) << "the button's own listeners still run";
  EXPECT_EQ(requests, 2) << "the menu no longer listens to its button";
  // The second GainFocus shows up as UnSubscribe followed by Subscribe, while the first one had
  // nothing to undo.
  EXPECT_THAT(journal, ElementsAre("Popup.Subscribe", "Popup.GainFocus", "Popup.UnSubscribe", "Popup.Subscribe",
                                   "Popup.GainFocus", "Popup.UnSubscribe", "Popup.LoseFocus"));
  menu.Dispose();
  EXPECT_FALSE(menu.IsInitialized());
}

TEST_F(MenuBaseTest, ChangeSortOrderKeepsTheOffsetsOfNestedCanvasesAndEffects) {
  // Offsets are measured from this order. Moving the root from 100 to 120 adds 20 to each nested
  // one: the canvas goes from 103 to 123 and the effect from 101 to 121.
  menu.Owner().GetComponent<platform::ui::Canvas>()->sortingOrder = 100;
  platform::SceneObject& nested = MakeFill("Nested", menu.Owner());
  nested.SetActive(false);  // inactive ones too
  nested.AddComponent<platform::ui::Canvas>().sortingOrder = 103;
  platform::SceneObject& fx = Make("Fx", &menu.Owner());
  fx.AddComponent<platform::ParticleSystem>().sortingOrder = 101;
  menu.ChangeSortOrder("UI", 120);
  const auto& canvas = *menu.Owner().GetComponent<platform::ui::Canvas>();
  EXPECT_EQ(menu.SortingOrder(), 120);
  EXPECT_TRUE(canvas.overrideSorting);
  EXPECT_EQ(canvas.sortingLayerName, "UI");
  EXPECT_EQ(nested.GetComponent<platform::ui::Canvas>()->sortingOrder, 123);
  // The layer name is set on the root canvas; the nested canvas gets a new order but keeps its
  // layer.
  EXPECT_EQ(nested.GetComponent<platform::ui::Canvas>()->sortingLayerName, "Default");
  EXPECT_EQ(fx.GetComponent<platform::ParticleSystem>()->sortingOrder, 121);
}

// Writes what it was given into the journal.
class RecordingCustomizer : public ICustomizer {
 public:
  // Keeps a plain pointer to the journal, so the journal must outlive the customizer.
  RecordingCustomizer(platform::testing::Journal& journal, std::string id) : _journal(&journal), _id(std::move(id)) {}
  // An entry is the id, the object's name and the value, as in "Color Panel from
  // Shop.Panel+Color".
  void ApplyVariableTo(platform::Transform& transform, const GameVariableModel& variable) override {
    _journal->push_back(_id + " " + transform.Owner().Name() + " " + variable.Value);
  }

 private:
  platform::testing::Journal* _journal;
  std::string _id;
};

using CustomizationTest = testing::MenuTest;

// A variable name is a dotted object path that begins with the menu's own name, then a plus sign
// and the customizer's id; a further part after a second plus is ignored.
TEST_F(CustomizationTest, CustomizationHandsEachWellNamedVariableToItsCustomizerOnce) {
  platform::di::Container container;
  auto model = std::make_shared<GameDynamicModel>();
  container.Bind<IGameDynamicModel>().FromInstance(model);
  container.Bind<ICustomizer>().WithId("Color").FromInstance(std::make_shared<RecordingCustomizer>(journal, "Color"));
  container.Bind<ICustomizer>().WithId("Text").FromInstance(std::make_shared<RecordingCustomizer>(journal, "Text"));
  // The first two names get through. The others fail in turn: no child after the menu's name, no
  // such object, an id without a customizer, no id at all, a longer menu name and a different
  // letter case.
  for (const char* name : {"Shop.Panel+Color", "Shop.Panel.Title+Text+ignored", "Shop+Color", "Shop.Missing+Color",
                           "Shop.Panel+Unknown", "Shop.Panel", "ShopOther.Panel+Color", "shop.Panel+Color"}) {
    GameVariableModel& v = model->gameVariables[name];
    v.Name = name;
    v.Value = std::string("from ") + name;
  }
  RecordingMenu& shop = MakeRecordingMenu("Shop");
  platform::SceneObject& panel = MakeFill("Panel", shop.Owner());
  MakeFill("Title", panel);
  // Must come before Initialize, which applies the variables with the injected model and
  // customizers.
  container.Inject(shop);
  LogCapture log;
  shop.Initialize();
  // The repeated call adds nothing: the journal holds each variable once and a single Initialize
  // entry, written after the variables were applied.
  shop.Initialize();
  EXPECT_THAT(journal, ElementsAre("Color Panel from Shop.Panel+Color", "Text Title from Shop.Panel.Title+Text+ignored",
                                   "Shop.Initialize"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "I can't find customizer for Unknown"));
  EXPECT_TRUE(shop.IsVisible()) << "authored active";
}

}  // namespace
}  // namespace framework::Game::UI
