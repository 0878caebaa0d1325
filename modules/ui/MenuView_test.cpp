/*
 * Drives a menu view and its controller through tween updates and checks their states, call order,
 * log lines and durations. Show and Hide only build a sequence: its duration can be read at once,
 * while states, callbacks and warnings follow when Step or Play advances time. The instant calls,
 * in contrast, change the state before they return. The fixture wires one view to one controller
 * and lets both write to the same journal, so the order of calls across the two can be compared as
 * one list.
 */
#include "modules/ui/MenuView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/FadeUIAnimation.h"
#include "modules/ui/MenuTestFixture.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/media/ParticleSystem.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using platform::LogLevel;
using platform::SceneObject;
using platform::ui::Canvas;
using platform::ui::CanvasGroup;
using testing::TestMenuController;
using testing::TestMenuView;
namespace tween = platform::tween;

// A view counts as visible from the end of its show to the end of its hide, which is why SHOWING
// has visible false and HIDING has it true. The defaulted equality lets EXPECT_EQ compare all four
// flags at once.
struct State {
  bool visible, transitioning, showing, hiding;
  bool operator==(const State&) const = default;
};
constexpr State HIDDEN{false, false, false, false};
constexpr State SHOWING{false, true, true, false};
constexpr State VISIBLE{true, false, false, false};
constexpr State HIDING{true, true, false, true};

class MenuViewTest : public testing::WidgetTest {
 protected:
  // The menu is switched off before Initialize because an inactive object makes the view start out
  // hidden.
  MenuViewTest() {
    menu.SetActive(false);
    view.journal = &journal;
    controller.journal = &journal;
    controller._identifier = "A";
    controller._view = &view;
    controller.Initialize();
  }
  State Now() const { return {view.IsVisible(), view.IsTransitioning(), view.IsShowing(), view.IsHiding()}; }
  CanvasGroup& Group() { return *menu.GetComponent<CanvasGroup>(); }

  // Members are built in this order before the constructor body runs: the menu needs the canvas
  // and the view needs the menu, so moving a declaration would use a reference before it is bound.
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& menu = MakeFill("Menu", canvas);
  TestMenuView& view = menu.AddComponent<TestMenuView>();
  TestMenuController& controller = Make("Controller").AddComponent<TestMenuController>();
};


TEST_F(MenuViewTest, ShowAndHideMoveThroughTheStatesAsTheirSequencesPlay) {
  EXPECT_TRUE(menu.GetComponent<Canvas>() && menu.GetComponent<CanvasGroup>()) << "added with the view";
  EXPECT_EQ(Now(), HIDDEN) << "inactive at Initialize: hidden";
  menu.SetActive(true);
  platform::testing::LogCapture log;
  tween::Sequence show = view.Show();
  EXPECT_FLOAT_EQ(show.Duration(), MenuViewBase::DEFAULT_FADE_DURATION) << "a fade without an animation";
  EXPECT_EQ(Now(), HIDDEN) << "nothing changes at the call";
  // The first update starts the sequence; only now does the view enter the showing state, with
  // alpha just a little above 0.
  Step();
  EXPECT_EQ(Now(), SHOWING);
  EXPECT_FALSE(Group().interactable);
  EXPECT_TRUE(Group().blocksRaycasts);
  EXPECT_LT(Group().alpha, 0.2f);
  Play(0.2f);
  EXPECT_EQ(Now(), VISIBLE);
  EXPECT_TRUE(Group().interactable);
  EXPECT_FLOAT_EQ(Group().alpha, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "#UI# Trying to show element Menu"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "#UI# Element Menu finished showing."));

  view.Hide();
  Step();
  EXPECT_EQ(Now(), HIDING);
  EXPECT_FALSE(Group().interactable);
  Play(0.2f);
  EXPECT_EQ(Now(), HIDDEN);
  // A hidden group is marked by raycasts off and alpha 0, not by interactable, which is off only
  // during the two fades.
  EXPECT_TRUE(Group().interactable);
  EXPECT_FALSE(Group().blocksRaycasts);
  EXPECT_FLOAT_EQ(Group().alpha, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "#UI# Trying to hide element Menu"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "#UI# Element Menu finished hidding."));
  EXPECT_THAT(journal, ElementsAre("Menu.PreShow", "Menu.PostShow", "Menu.PreHide", "Menu.PostHide"));

  // No Step is needed here, as the state is read right after each call. HideInstantly also leaves
  // the object inactive, which is why other tests call SetActive(true) after it.
  view.ShowInstantly();
  EXPECT_EQ(Now(), VISIBLE);
  view.HideInstantly();
  EXPECT_EQ(Now(), HIDDEN);
  EXPECT_FALSE(menu.ActiveSelf());
}

// Each case brings the view into a state and then asks for the operation which that state refuses.
// The refusal returns an empty sequence at once but logs its warning only when that sequence
// plays, so the log is checked both before and after the Step.
TEST_F(MenuViewTest, RefusalsWarnWhenTheirSequencePlays) {
  struct Case {
    const char* what;
    std::function<void()> into;
    bool show;
    const char* warning;
  };
  const Case cases[] = {
      {"show while showing", [&] { view.Show(); Step(); }, true,
       "#UI# Element Menu is transitioning. Show operation ignored."},
      {"show while visible", [&] { view.ShowInstantly(); }, true,
       "#UI# Element Menu is already visible. Show operation ignored."},
      {"hide while hiding", [&] { view.ShowInstantly(); view.Hide(); Step(); }, false,
       "#UI# Element Menu is transitioning. Hide operation ignored."},
      {"hide while hidden", [&] { view.HideInstantly(); }, false,
       "#UI# Element Menu is already hidden. Hide operation ignored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case the same start: hidden, whatever the last case left behind, but with the
    // object active again.
    view.HideInstantly();
    menu.SetActive(true);
    c.into();
    const State before = Now();
    // The capture begins after the setup, so that only the refused call can supply the expected
    // warning.
    platform::testing::LogCapture log;
    tween::Sequence refused = c.show ? view.Show() : view.Hide();
    EXPECT_FLOAT_EQ(refused.Duration(), 0);
    EXPECT_FALSE(log.Contains(c.warning)) << "not at the call";
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << log.Dump();
    // Only the visible flag is compared. In the two transitioning cases the earlier sequence is
    // still running, and the Play below lets it finish before the next case.
    EXPECT_EQ(Now().visible, before.visible);
    Play(0.2f);
  }
}

// Both calls see a hidden view, since the first changes nothing until it plays. Neither is
// refused, so each returns the full 0.2 s, and playing both still ends in a plain visible state.
TEST_F(MenuViewTest, TwoShowsBeforeEitherPlaysBothBuildTheWholeSequence) {
  menu.SetActive(true);
  tween::Sequence first = view.Show();
  tween::Sequence second = view.Show();
  EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
  EXPECT_FLOAT_EQ(second.Duration(), 0.2f);
  Play(0.2f);
  EXPECT_EQ(Now(), VISIBLE);
}

TEST_F(MenuViewTest, AVisibilityAnimationReplacesTheFade) {
  FadeUIAnimation& fade = menu.AddComponent<FadeUIAnimation>();
  fade._content = &Group();
  // 0.5 s differs from the default fade of 0.2 s, so the length of the sequence shows which of the
  // two was used.
  fade._duration = 0.5f;
  SceneObject& other = MakeFill("Animated", canvas);
  // Inactive before Initialize, so that this view starts hidden and its Show is not refused as
  // already visible.
  other.SetActive(false);
  TestMenuView& animated = other.AddComponent<TestMenuView>();
  animated._visibilityAnimation = &fade;
  animated.Initialize();
  EXPECT_FLOAT_EQ(fade.LengthShowAnimation(), 0.5f) << "initialised with the view";
  other.SetActive(true);
  EXPECT_FLOAT_EQ(animated.Show().Duration(), 0.5f);
  Play(0.5f);
  EXPECT_TRUE(animated.IsVisible());
}

TEST_F(MenuViewTest, ChangeSortOrderShiftsNestedCanvasesAndParticles) {
  menu.SetActive(true);
  menu.GetComponent<Canvas>()->sortingOrder = 101;
  SceneObject& nested = MakeFill("Nested", menu);
  nested.SetActive(false);  // inactive ones count too
  nested.AddComponent<Canvas>().sortingOrder = 105;
  platform::ParticleSystem& particles = Make("Sparks", &nested).AddComponent<platform::ParticleSystem>();
  particles.sortingOrder = 102;
  // The new order works as a shift of 103 - 101 = +2 for everything below the menu: the nested
  // canvas goes from 105 to 107 and the particles from 102 to 104, so their distances to the menu
  // stay the same.
  view.ChangeSortOrder("UI", 103);
  const Canvas& own = *menu.GetComponent<Canvas>();
  EXPECT_EQ(own.sortingOrder, 103);
  EXPECT_EQ(view.SortingOrder(), 103);
  EXPECT_TRUE(own.overrideSorting);
  EXPECT_EQ(own.sortingLayerName, "UI");
  EXPECT_EQ(nested.GetComponent<Canvas>()->sortingOrder, 107);
  EXPECT_EQ(nested.GetComponent<Canvas>()->sortingLayerName, "Default") << "layers of nested canvases stay";
  EXPECT_EQ(particles.sortingOrder, 104);
}

// The second GainFocus detaches the handlers before attaching them again, which gives the middle
// Unsubscribe and Subscribe in the journal. The second LoseFocus finds nothing attached and leaves
// no entry.
TEST_F(MenuViewTest, HandlersAreAttachedExactlyWhileFocused) {
  view.GainFocus();
  view.GainFocus();
  EXPECT_TRUE(view.HasFocus());
  view.LoseFocus();
  view.LoseFocus();
  EXPECT_FALSE(view.IsSubscribedToEvents());
  EXPECT_THAT(journal, ElementsAre("Menu.Subscribe", "Menu.Unsubscribe", "Menu.Subscribe", "Menu.Unsubscribe"));
}

TEST_F(MenuViewTest, ListenersGoOnlyByIdentityAndTicksCountOnlyWhileVisible) {
  testing::ITestMenuListener stranger;
  view.SetListener(&controller);
  // A listener that is not the current one cannot remove it, so a late call from a former listener
  // does no harm to its successor.
  view.RemoveListener(&stranger);
  EXPECT_EQ(view.Listener(), &controller);
  view.RemoveListener(&controller);
  EXPECT_EQ(view.Listener(), nullptr);

  view.Tick(1);
  EXPECT_EQ(view.ticks, 0) << "hidden views do not tick";
  view.ShowInstantly();
  view.Tick(1);
  EXPECT_FLOAT_EQ(view.Elapsed(), 1) << "ShowInstantly does not restart the count";
  view.HideInstantly();
  menu.SetActive(true);
  view.Show();
  Play(0.2f);
  EXPECT_FLOAT_EQ(view.Elapsed(), 0) << "an animated show restarts it";
  // Counting starts once the show is over, so only the ticks are measured: 10 × 0.5 s = 5 s.
  platform::testing::AllocationCounter allocations;
  for (int i = 0; i < 10; ++i) view.Tick(0.5f);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_FLOAT_EQ(view.Elapsed(), 5);
}

TEST_F(MenuViewTest, TheControllerHandsOverListenerAndANewModelAtEveryShow) {
  controller.ShowMenu();
  EXPECT_EQ(view.Listener(), nullptr) << "handed over when the sequence plays";
  Play(0.2f);
  EXPECT_EQ(view.Listener(), &controller);
  EXPECT_EQ(view.refreshedModel, 1);
  // The refresh comes before both PreShow entries, so the view has its new model when it starts to
  // appear. The controller's own entries enclose those of the view.
  EXPECT_THAT(journal, ElementsAre("Menu.Refresh", "Controller.Controller.PreShow", "Menu.PreShow", "Menu.PostShow",
                                   "Controller.Controller.PostShow"));

  // Shown already: the view refuses, the controller still makes a new model.
  journal.clear();
  platform::testing::LogCapture log;
  controller.ShowMenu();
  Step();
  EXPECT_EQ(view.Model(), 2);
  // The view's PreShow and PostShow are absent because it refused, yet the controller's pair still
  // runs around the refused sequence.
  EXPECT_THAT(journal, ElementsAre("Menu.Refresh", "Controller.Controller.PreShow", "Controller.Controller.PostShow"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already visible"));

  journal.clear();
  controller.HideMenu();
  Play(0.2f);
  EXPECT_EQ(view.Listener(), nullptr) << "the hide takes the listener back";
  controller.ShowMenuInstantly();
  EXPECT_EQ(view.Model(), 2) << "an instant show makes no model";
  controller.HideMenuInstantly();
  EXPECT_FALSE(view.IsVisible());
}

TEST_F(MenuViewTest, AControllerWithoutAViewLogsOneErrorAndGivesAnEmptySequence) {
  TestMenuController& lost = Make("Lost").AddComponent<TestMenuController>();
  platform::testing::LogCapture log;
  tween::Sequence s = lost.ShowMenu();
  EXPECT_FLOAT_EQ(s.Duration(), 0);
  // Checked before HideMenu is called, so the one error belongs to ShowMenu alone.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("Lost (")) << log.Dump();
  EXPECT_FLOAT_EQ(lost.HideMenu().Duration(), 0);
  Step();
}

}  // namespace
}  // namespace modules::ui
