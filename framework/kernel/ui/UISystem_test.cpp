/*
 * Runs the UI system on a small scene with recording menus and checks the popup stack, the focus,
 * the input lock, the back key, the main menu and the layout for screens without a notch. The
 * fixture wires the system to a real input filter and two hidden popups; each test then calls the
 * system and plays the animations with Step and Settle. What is expected straight after a call has
 * changed at the call itself, and what is expected after Settle had to wait for the sequence. The
 * order of the calls therefore matters as much as the calls.
 */
#include "framework/kernel/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/kernel/ui/FilteredInputModule.h"
#include "framework/kernel/ui/MenuTestSupport.h"
#include "platform/engine/Screen.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Button.h"

namespace framework::Game::UI {
namespace {

using ::testing::ElementsAre;
using platform::LogLevel;
using platform::testing::LogCapture;
using testing::RecordingMenu;

class UISystemTest : public testing::MenuTest {
 protected:
  // The layout rects stay unset here, so Initialize runs without them; only the notch test fills
  // them in. The journal is cleared last so that setup entries don't mix with those a test
  // expects.
  UISystemTest() {
    platform::SceneObject& es = Make("EventSystem");
    es.AddComponent<platform::ui::EventSystem>();
    module = &es.AddComponent<FilteredInputModule>();
    platform::SceneObject& root = MakeCanvas("UI");
    system = &root.AddComponent<UISystem>();
    system->InjectDependencies(module);
    main = &MakeRecordingMenu("Main", &root);
    system->_mainMenu = main;
    a = &Popup("A", root);
    b = &Popup("B", root);
    system->Initialize();
    journal.clear();
  }
  // Popups start inactive, so one that is active later was switched on by its show.
  RecordingMenu& Popup(const std::string& name, platform::SceneObject& root) {
    RecordingMenu& m = MakeRecordingMenu(name, &root);
    m.Owner().SetActive(false);
    m.Initialize();
    return m;
  }
  // The journal's entries of one menu, without the label.
  std::vector<std::string> Of(const std::string& label) {
    std::vector<std::string> out;
    // A match at position 0 is a prefix test, and the dot keeps a label from matching a longer
    // one: for "B", the entry "B.PreShow" gives "PreShow".
    for (const std::string& e : journal)
      if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
  }
  // The key must be down when Tick runs, and its release gets a step of its own so that the next
  // call is a fresh press. Both steps also move running animations on.
  void PressBack() {
    Input().InjectKey(platform::Key::Escape, true);
    Step();
    system->Tick(DT);
    Input().InjectKey(platform::Key::Escape, false);
    Step();
  }

  FilteredInputModule* module = nullptr;
  UISystem* system = nullptr;
  RecordingMenu* main = nullptr;
  RecordingMenu* a = nullptr;
  RecordingMenu* b = nullptr;
  LogCapture log;
};

TEST_F(UISystemTest, PushesDrawAboveAndLockInputUntilPlayedAndFocusGoesBackDown) {
  system->ShowMenu(*a);
  EXPECT_EQ(system->TopMostMenu(), a) << "the stack changes at the call";
  EXPECT_TRUE(module->isFilterEnabled()) << "locked while it animates";
  EXPECT_TRUE(log.Contains("#UI# Added menu A ("));
  Settle();
  EXPECT_FALSE(module->clickableObject.has_value());
  EXPECT_TRUE(a->Owner().ActiveSelf());
  EXPECT_EQ(a->SortingOrder(), 100);
  EXPECT_TRUE(a->HasFocus());

  system->ShowMenu(*b);
  EXPECT_FALSE(a->HasFocus()) << "the one below loses the focus at once";
  Settle();
  // The orders count up from _menusInitialSortOrder, 100 by default: a has 100, b above it 101.
  EXPECT_EQ(b->SortingOrder(), 101);
  EXPECT_TRUE(b->HasFocus());
  EXPECT_TRUE(a->IsVisible()) << "it stays visible beneath";

  system->HideMenu(*b);
  EXPECT_EQ(system->TopMostMenu(), a);
  EXPECT_TRUE(module->isFilterEnabled());
  // One step is too short for the hide to end, so a is already the top menu but still has no
  // focus.
  Step();
  EXPECT_FALSE(a->HasFocus()) << "regains the focus when the hide has played";
  Settle();
  EXPECT_TRUE(a->HasFocus());
  EXPECT_FALSE(b->Owner().ActiveSelf());
  EXPECT_FALSE(module->clickableObject.has_value());
  // The order is the point here: a popup subscribes and gains the focus only after its show has
  // ended, and gives up both before its hide begins.
  EXPECT_THAT(Of("B"), ElementsAre("PreShow", "ShowAnimation", "PostShow", "Subscribe", "GainFocus", "UnSubscribe",
                                   "LoseFocus", "PreHide", "HideAnimation", "PostHide"));

  // Popping the last popup empties the stack; the next push starts at the first order.
  system->HideTopMostMenu();
  Settle();
  EXPECT_EQ(system->TopMostMenu(), nullptr);
  system->ShowMenu(*b);
  Settle();
  EXPECT_EQ(b->SortingOrder(), 100);
}

TEST_F(UISystemTest, RefusedPushesAndPopsChangeNothingAndSaySoWhenPlayed) {
  system->ShowMenu(*a);
  // The first push has not played yet, but a is on the stack since the call, so this one is
  // refused and b still goes on top.
  system->ShowMenu(*a);
  system->ShowMenu(*b);
  Settle();
  EXPECT_TRUE(log.Contains("#UI# Menu is already somewhere in the menus stack. It can't be shown again."));
  system->HideMenu(*a);
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "#UI# Menu A (") &&
              log.Contains(LogLevel::Error,
                           " is not the top most menu. Ignoring hide command. You should close menus in order from "
                           "top to bottom."));
  EXPECT_EQ(system->StackSize(), 2u);
  EXPECT_TRUE(a->IsVisible());

  // The main menu is never pushed on the stack, so hiding it this way gives a different error from
  // hiding a covered popup.
  system->HideMenu(*main);
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, " is not on the menus stack. Ignoring the hide command."));
  system->HideMenu(*b);
  Step();
  // The repeated hide must not pop a in place of b; the stack size of 1 below shows that.
  system->HideMenu(*b);  // b is off the stack now
  Settle();
  EXPECT_EQ(system->StackSize(), 1u);
  EXPECT_TRUE(a->HasFocus());

  // A close request from a popup below the top is refused.
  system->ShowMenu(*b);
  Settle();
  // Unlike the refused hides above, this refusal is logged at the call, so no Settle is needed
  // before the check.
  system->OnMenuCloseButtonClicked(*a);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "#UI# Received close button event from a menu that's not at the top."));
  EXPECT_EQ(system->TopMostMenu(), b);
}

// A popup destroyed halfway through its show or its hide leaves neither the input locked
// nor its entry on the stack: the popup below takes the focus back and the next push
// draws above that one.
TEST_F(UISystemTest, APopupDestroyedWhileItAnimatesReleasesTheLockAndLeavesTheStack) {
  for (const bool duringHide : {false, true}) {
    SCOPED_TRACE(duringHide ? "during its hide" : "during its show");
    platform::SceneObject& root = system->Owner();
    RecordingMenu& doomed = Popup("Doomed", root);
    system->ShowMenu(*a);
    Settle();
    system->ShowMenu(doomed);
    // During the show the popup is still on the stack and its entry has to go; during the hide it
    // has left the stack, and only the lock and the focus of a remain to be settled.
    if (duringHide) {
      Settle();
      system->HideMenu(doomed);
    }
    StepSeconds(RecordingMenu::SHOW_SECONDS / 2);
    // Makes sure the animation is still running; otherwise the destruction would not interrupt
    // anything.
    ASSERT_TRUE(module->isFilterEnabled());
    engine.Destroy(doomed.Owner());
    Settle();
    EXPECT_FALSE(module->isFilterEnabled()) << "other buttons take clicks again";
    EXPECT_EQ(system->StackSize(), 1u);
    EXPECT_EQ(system->TopMostMenu(), a);
    EXPECT_TRUE(a->HasFocus());
    system->ShowMenu(*b);
    Settle();
    EXPECT_EQ(b->SortingOrder(), a->SortingOrder() + 1);
    // Both hides may be called in a row because a becomes the top menu as soon as b is popped. The
    // stack must be empty again before the next round pushes a.
    system->HideMenu(*b);
    system->HideMenu(*a);
    Settle();
  }
}

TEST_F(UISystemTest, TheBackKeyClosesTheTopPopupOnlyWhileInputIsFreeOrLeftToIt) {
  PressBack();
  EXPECT_EQ(system->StackSize(), 0u) << "an empty stack: nothing to close";
  EXPECT_TRUE(main->IsVisible() == false);

  system->ShowMenu(*a);
  Settle();
  system->ShowMenu(*b);
  PressBack();  // b is still animating: input is locked
  Settle();
  EXPECT_EQ(system->TopMostMenu(), b);

  module->clickableObject = "Play";  // a tutorial lets only its control through
  PressBack();
  Settle();
  EXPECT_EQ(system->TopMostMenu(), b);

  module->clickableObject = "BackButton";
  PressBack();
  // Checked before Settle: the pop happens within the Tick that sees the key.
  EXPECT_EQ(system->TopMostMenu(), a) << "closes the top one only";
  EXPECT_TRUE(log.Contains("#UI# Received close button event from the top most menu. Hiding it."));
  Settle();
  EXPECT_FALSE(module->clickableObject.has_value()) << "a pop clears a tutorial's filter";
  EXPECT_TRUE(a->IsVisible());
}

TEST_F(UISystemTest, TheMainMenuShowsOnItsOwnAndOnlyTheTopPopupTicks) {
  int finished = 0;
  system->ShowMainMenu([&] { ++finished; });
  Step();
  // A second show while the first plays is refused, yet completes at once.
  system->ShowMainMenu([&] { ++finished; });
  Step(2);
  // The one completion is that of the refused second call; the first show is still playing, as the
  // menu is not visible yet although it has the focus.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(main->HasFocus());
  EXPECT_FALSE(main->IsVisible());
  Settle();
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(main->IsVisible());
  system->ShowMainMenu([&] { ++finished; });
  EXPECT_EQ(finished, 3) << "visible already: at once";

  system->HideMainMenu();
  EXPECT_FALSE(main->HasFocus());
  Step();
  system->ShowMainMenu([&] { ++finished; });
  // The call completes without stopping the hide, so the menu is gone after Settle.
  EXPECT_EQ(finished, 4) << "visible until its hide has ended";
  Settle();
  EXPECT_FALSE(main->IsVisible());

  system->ShowMainMenu();
  system->ShowMenu(*a);
  Settle();
  system->ShowMenu(*b);
  Settle();
  // Zeroed so that just the single Tick below counts.
  main->ticks = a->ticks = b->ticks = 0;
  system->Tick(DT);
  EXPECT_EQ(main->ticks, 1);
  EXPECT_EQ(a->ticks, 0);
  EXPECT_EQ(b->ticks, 1);
}

TEST_F(UISystemTest, ANotchIsASafeAreaMoreThanFivePercentShorterAndMovesNothing) {
  struct Case {
    float safeHeight;
    bool notch;
  };
  // On a height of 1920 the limit is 96 units: 1824 leaves out exactly 96 and is no notch, 1804.8
  // leaves out 115.2, or 6 %, and is one.
  for (const Case c : {Case{1920, false}, Case{1824, false}, Case{1804.8f, true}}) {
    platform::Screen::SetSafeArea({0, 0, 1080, c.safeHeight});
    EXPECT_EQ(UISystem::HasNotch(), c.notch) << c.safeHeight;
  }
  // The last safe area of the loop is still set.
  EXPECT_FLOAT_EQ(UISystem::CalculateSafeResolutionVerticalDelta(), 1920 - 1804.8f);
  EXPECT_FALSE(UISystem::IsEditorIphoneXResolution()) << "outside the editor";
  platform::Screen::Set(1125, 2436);
  EXPECT_TRUE(UISystem::IsScreenIphoneXResolution());

  // Without a notch the header moves up 80 units and the popup area 40, growing by 80.
  platform::Screen::Set(1080, 1920);
  platform::Screen::SetSafeArea({0, 0, 1080, 1920});
  platform::SceneObject& root = system->Owner();
  platform::SceneObject& ui = MakeRect("Container", root, 0, 0, 1080, 1920);
  platform::SceneObject& bar = MakeRect("TopBar", ui, 0, 1800, 1080, 120);
  platform::SceneObject& menus = MakeRect("Menus", ui, 0, 0, 1080, 1920);
  system->_uiContainer = &RectOf(ui);
  system->_topBarRect = &RectOf(bar);
  system->_menusContainer = &RectOf(menus);
  system->Initialize();
  EXPECT_EQ(RectOf(bar).AnchoredPosition(), platform::Vec2(0, 80));
  EXPECT_EQ(RectOf(menus).AnchoredPosition(), platform::Vec2(0, 40));
  // 1920 plus the 80 the header gave up.
  EXPECT_FLOAT_EQ(RectOf(menus).rect().height, 2000);
  EXPECT_TRUE(log.Contains("#UI# Adjusting ui for non-notch device."));
  // Now 220 of 1920 units are outside the safe area, about 11 %. The bar, left at 80 by the
  // previous run, is expected back at 0.
  platform::Screen::SetSafeArea({0, 0, 1080, 1700});
  system->Initialize();
  EXPECT_EQ(RectOf(bar).AnchoredPosition(), platform::Vec2(0, 0));
  EXPECT_TRUE(log.Contains("#UI# Adjusting UI for notch device."));
}

}  // namespace
}  // namespace framework::Game::UI
