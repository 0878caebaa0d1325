/*
 * Tests the overlay from outside: the fixture makes a GameEditor in developer mode, the tests send
 * touches, keys and steps, then check the editor's state, the widgets found by their text or the
 * fields of a menu. Recording menus write to one journal, which shows the order of calls across
 * menus. The TestUI menu is a single static object whose values outlast a test, so tests set the
 * values they check beforehand. After a direct change of state a Step redraws the widgets before
 * they are searched.
 */
#include "framework/meta/editor/GameEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/meta/editor/GameEditorRegister.h"
#include "framework/meta/editor/GameEditorSettings.h"
#include "framework/meta/editor/GameEditorUI.h"
#include "framework/meta/editor/TestUIGameEditorMenus.h"
#include "platform/engine/Instance.h"
#include "platform/system/Application.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiTestFixture.h"

namespace framework {
namespace {

using platform::Vec2;

// Draws nothing and writes "+name" on Enable and "-name" on Disable. The journal belongs to the
// caller and has to outlive the menu; menus that share one leave a single ordered record.
class RecordingMenu : public IGameEditorMenu {
 public:
  RecordingMenu(std::string name, bool inBar, std::vector<std::string>& journal)
      : _name(std::move(name)), _inBar(inBar), _journal(&journal) {}
  const std::string& name() const override { return _name; }
  bool showInMenuBar() const override { return _inBar; }
  void Enable() override { _journal->push_back("+" + _name); }
  void Disable() override { _journal->push_back("-" + _name); }
  void DrawEditor() override {}
  void DrawGizmos() override {}

 private:
  std::string _name;
  bool _inBar;
  std::vector<std::string>* _journal;
};

// The overlay on a 1080 x 1920 screen, allowed as with --developer.
class GameEditorTest : public platform::ui::testing::UiTest {
 protected:
  GameEditorTest() {
    // Has to come before the component is made: outside debug builds, an editor made without
    // developer mode doesn't become GameEditor::instance().
    platform::Application::SetDeveloperMode(true);
    MakeEventSystem();
    editor = &Make("GameEditor").AddComponent<GameEditor>();
    EXPECT_TRUE(editor->isShown);  // asked for on the command line
    // Tests start from a hidden overlay; the long press cases count their toggles from there.
    editor->isShown = false;
  }
  // The mode is static state, so it is switched off again for the tests that follow.
  ~GameEditorTest() override { platform::Application::SetDeveloperMode(false); }

  // The move comes before the wait, so the whole time is spent at the end point.
  void Hold(float seconds, Vec2 from, Vec2 to) {
    Down(from);
    if (to != from) MoveTo(to);
    StepSeconds(seconds);
    Up(to);
  }
  platform::ui::GuiSystem& Gui() { return platform::ui::GuiSystem::Of(engine); }
  // Taps the centre of the shown widget with this text.
  void TapWidget(std::string_view text) {
    const size_t i = Gui().FindWidget(text);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(i, SIZE_MAX) << "no widget '" << text << "'";
    Tap(Gui().WidgetScreenRect(i).Center());
  }
  // Tests open the sample menus by name right after this, so the step that lets the new component
  // run belongs here.
  void RegisterSamples() {
    Make("Register").AddComponent<GameEditorRegister>();
    Step();
  }

  GameEditor* editor;
  std::vector<std::string> journal;
};

// The name and the object both count: a2 is another object under a taken name and is refused with
// an error, while b registered twice is the same object and passes without one.
TEST_F(GameEditorTest, RegistryRefusesADuplicateNameAndKeepsTheBarInRegistrationOrder) {
  RecordingMenu a("A", true, journal), hidden("Hidden", false, journal), a2("A", true, journal), b("B", true, journal);
  platform::testing::LogCapture log;
  editor->RegisterMenu(a);
  editor->RegisterMenu(hidden);
  editor->RegisterMenu(a2);
  editor->RegisterMenu(b);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "'A' is registered already"));
  log.Clear();
  editor->RegisterMenu(b);  // the same menu again, as a restarted scene registers it
  EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "registered already"));
  // Five registrations leave two bar entries: hidden stays out of the bar, a2 was refused and the
  // second b adds nothing.
  ASSERT_EQ(editor->menuBarMenus().size(), 2u);
  EXPECT_EQ(editor->menuBarMenus()[0], &a);
  EXPECT_EQ(editor->menuBarMenus()[1], &b);
  editor->EnableMenu("Nowhere");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no menu named 'Nowhere'"));
  EXPECT_EQ(editor->currentMenuName(), "");
  // Neither registering a menu nor asking for an unknown one enables anything.
  EXPECT_TRUE(journal.empty());
}

TEST_F(GameEditorTest, MenusOpenThroughTheBackStack) {
  RecordingMenu a("A", true, journal), b("B", true, journal), h("H", false, journal);
  for (IGameEditorMenu* m : std::initializer_list<IGameEditorMenu*>{&a, &b, &h}) editor->RegisterMenu(*m);
  struct Case {
    std::string step;
    std::string open;
    std::vector<std::string> stack;
  };
  // Each row goes on from the state the row before left. Opening B over A stacks A; a pop with an
  // empty stack leaves A open; a push with nothing open stacks nothing, so "push A" after "clear"
  // has an empty stack.
  const std::vector<Case> cases = {
      {"new A", "A", {}},      {"new B", "B", {"A"}},  {"pop", "A", {}},       {"pop", "A", {}},
      {"push H", "H", {"A"}},  {"push B", "B", {"A", "H"}}, {"back", "H", {"A"}}, {"clear", "", {}},
      {"push A", "A", {}},     {"enable B", "B", {}},  {"enable ", "", {}},
  };
  for (const Case& c : cases) {
    // The menu's name follows the space. A step without one, such as "pop", gives npos + 1, which
    // is 0, so arg is the whole step and goes unused.
    const std::string arg = c.step.substr(c.step.find(' ') + 1);
    if (c.step.starts_with("new")) editor->StartNewMenuStack(arg);
    else if (c.step.starts_with("push")) editor->PushMenu(arg);
    else if (c.step == "pop") editor->PopMenu();
    else if (c.step == "back") editor->GoBack();
    else if (c.step == "clear") editor->ClearMenu();
    else editor->EnableMenu(c.step == "enable " ? std::string() : arg);
    EXPECT_EQ(editor->currentMenuName(), c.open) << c.step;
    EXPECT_EQ(editor->menuStack(), c.stack) << c.step;
    EXPECT_EQ(editor->isLeftPaneOpen(), !c.open.empty()) << c.step;
  }
  // At most one menu is enabled at a time: every Enable follows the last one's Disable.
  EXPECT_EQ(journal, (std::vector<std::string>{"+A", "-A", "+B", "-B", "+A", "-A", "+H", "-H", "+B", "-B", "+H", "-H",
                                               "+A", "-A", "+B", "-B"}));
}

TEST_F(GameEditorTest, ALongPressStillForASecondTogglesOncePerPress) {
  struct Case {
    float seconds;
    Vec2 moveBy;
    bool shown;
  };
  // The rows share one overlay, so shown is the state after all presses so far: the first shows
  // it, the second hides it and the last three leave it hidden.
  const std::vector<Case> cases = {
      {1.1f, {0, 0}, true},      // held a second: shown
      {3.0f, {1, 1}, false},     // under 2 px, held longer: toggled back once
      {0.9f, {0, 0}, false},     // too short
      {1.1f, {2, 0}, false},     // moved 2 px
      {1.1f, {1.5f, 1.5f}, false},  // 2.25 + 2.25 is not under 4
  };
  for (const Case& c : cases) {
    Hold(c.seconds, {300, 300}, Vec2(300) + c.moveBy);
    EXPECT_EQ(editor->isShown, c.shown) << c.seconds << " s, moved " << c.moveBy.x << "," << c.moveBy.y;
  }
}

TEST_F(GameEditorTest, InGameEditorCoversTheBarAndTheOpenPaneWhileShown) {
  RecordingMenu a("A", true, journal);
  editor->RegisterMenu(a);
  struct Case {
    bool shown;
    bool menuOpen;
    Vec2 point;
    bool inside;
  };
  // A hidden overlay covers nothing, even with a menu open. The bar takes y 44 but not 45, and the
  // pane takes x 254 but not 255; the pane counts only while a menu is open, so {10, 500} is
  // outside without one.
  const std::vector<Case> cases = {
      {false, true, {10, 10}, false}, {false, true, {10, 500}, false}, {true, false, {1000, 44}, true},
      {true, false, {1000, 45}, false}, {true, false, {10, 500}, false}, {true, true, {254, 500}, true},
      {true, true, {255, 500}, false},
  };
  for (const Case& c : cases) {
    editor->isShown = c.shown;
    if (c.menuOpen) editor->EnableMenu("A");
    else editor->ClearMenu();
    EXPECT_EQ(editor->InGameEditor(c.point.x, c.point.y), c.inside) << c.point.x << "," << c.point.y;
  }
}

TEST_F(GameEditorTest, ReleaseBuildsWithoutTheDeveloperOptionHaveNoOverlay) {
  if (platform::Application::IsDebugBuild()) GTEST_SKIP() << "a debug build always has the overlay";
  platform::Application::SetDeveloperMode(false);
  GameEditor& inert = Make("Another").AddComponent<GameEditor>();
  EXPECT_EQ(GameEditor::instance(), editor);  // the one made while allowed
  // With the instance cleared, the late editor isn't turned away merely for being the second; only
  // the missing permission can keep instance() null.
  platform::Instance<GameEditor>::ResetForTests();
  GameEditor& late = Make("Late").AddComponent<GameEditor>();
  EXPECT_EQ(GameEditor::instance(), nullptr);
  // Neither the direct call nor a press of sufficient length may show an editor that isn't
  // allowed.
  late.Toggle();
  Hold(1.5f, {300, 300}, {300, 300});
  EXPECT_FALSE(late.isShown);
  EXPECT_FALSE(inert.isShown);
}

TEST_F(GameEditorTest, TheBarOpensAndClosesMenusAndTestUI2IsPushedAndPopped) {
  RegisterSamples();
  Hold(1.1f, {500, 900}, {500, 900});
  // Draws the bar, so that its buttons can be found and tapped.
  Step();
  ASSERT_TRUE(editor->isShown);
  TapWidget("TestUI");
  EXPECT_EQ(editor->currentMenuName(), "TestUI");
  TapWidget("CoreServer");
  EXPECT_EQ(editor->currentMenuName(), "CoreServer");
  // Pressing another menu's button in the bar stacks the open menu instead of dropping it.
  EXPECT_EQ(editor->menuStack(), std::vector<std::string>{"TestUI"});
  editor->PopMenu();
  Step();
  EXPECT_EQ(editor->currentMenuName(), "TestUI");
  TapWidget("TestUI2");
  EXPECT_EQ(editor->currentMenuName(), "TestUI2");
  Step();
  // TestUI's own button of this name isn't drawn while TestUI2 is open, so a match would have to
  // come from elsewhere, such as the bar.
  EXPECT_EQ(Gui().FindWidget("TestUI2"), SIZE_MAX);  // not in the bar
  TapWidget("Back");
  EXPECT_EQ(editor->currentMenuName(), "TestUI");
  Step();
  TapWidget("TestUI");  // the open menu's button closes the pane
  EXPECT_EQ(editor->currentMenuName(), "");
  Step();
  TapWidget("TestUI");
  EXPECT_EQ(editor->currentMenuName(), "TestUI");
  // Closing through the bar left nothing behind to go back to.
  EXPECT_TRUE(editor->menuStack().empty());
}

TEST_F(GameEditorTest, NumberFieldsTakeTypedNegativesAndKeepTheirValueOnNonsense) {
  RegisterSamples();
  TestUIGameEditorMenu& menu = TestUIGameEditorMenu::instance();
  // Set here because the menu object is shared with other tests.
  menu.floatValue = 1.5f;
  menu.intValue = 7;
  editor->isShown = true;
  editor->StartNewMenuStack("TestUI");
  Step();
  ASSERT_NE(Gui().FindWidget("1.5"), SIZE_MAX);
  // Focuses the field showing `shown`, erases `erase` characters, types, ends the edit.
  auto retype = [&](std::string_view shown, size_t erase, std::string_view typed) {
    TapWidget(shown);
    for (size_t i = 0; i < erase; ++i) {
      // A Step after the press and another after the release make each Backspace a key press of
      // its own.
      Input().InjectKey(platform::Key::Backspace, true);
      Step();
      Input().InjectKey(platform::Key::Backspace, false);
      Step();
    }
    Input().InjectText(typed);
    Step();
    // Enter ends the edit, so the field shows the value's own text again and the next call can
    // find it by that.
    Input().InjectKey(platform::Key::Enter, true);
    Step();
    Input().InjectKey(platform::Key::Enter, false);
    Step();
  };
  retype("1.5", 3, "-2.25");
  EXPECT_FLOAT_EQ(menu.floatValue, -2.25f);
  // The text becomes "-2.25x-": the x is dropped, and so is the dash, as it no longer comes first.
  retype("-2.25", 0, "x-");  // "-2.25" survives the filter
  EXPECT_FLOAT_EQ(menu.floatValue, -2.25f);
  retype("7", 0, "-");  // "7-" is no number
  EXPECT_EQ(menu.intValue, 7);
  retype("7", 1, "-12");
  EXPECT_EQ(menu.intValue, -12);
  EXPECT_NE(Gui().FindWidget("-12"), SIZE_MAX);

  struct Filter {
    std::string in, asInt, asFloat;
  };
  // The same input can differ by filter: "1-2" stays no number for an int but reads as 12 for a
  // float.
  for (const Filter& f : std::vector<Filter>{{"-1.5", "-15", "-1.5"}, {"1-2", "1-2", "12"}, {"--3", "--3", "-3"}, {"a.b", "", "."}}) {
    EXPECT_EQ(GameEditorUI::FilterInt(f.in), f.asInt) << f.in;
    EXPECT_EQ(GameEditorUI::FilterFloat(f.in), f.asFloat) << f.in;
  }
}

TEST_F(GameEditorTest, TestUIsPickersShowTheFirstNameForAnUnknownPickAndPickByPress) {
  RegisterSamples();
  TestUIGameEditorMenu& menu = TestUIGameEditorMenu::instance();
  editor->isShown = true;
  editor->StartNewMenuStack("TestUI");
  // The string picker answers the first name for an unknown one, and DrawEditor writes that answer
  // back into the field.
  menu.pickedText = "Other";
  // Set after the menu is opened, because its Enable closes the section and both lists.
  menu.collapsibleOpen = true;
  Step();
  EXPECT_EQ(menu.pickedText, "Value1");
  TapWidget("\xe2\x96\xbc Collapsible");
  EXPECT_FALSE(menu.collapsibleOpen);
  Step();
  TapWidget("\xe2\x96\xb7 Collapsible");
  Step();
  menu.pickedIndexOpen = true;
  Step();
  TapWidget("Value3");  // the index picker's rows come first
  // The index counts from 0, so the third name is 2.
  EXPECT_EQ(menu.pickedIndex, 2);
  EXPECT_FALSE(menu.pickedIndexOpen);
}

TEST_F(GameEditorTest, ASteadyPassWithTestUIOpenAllocatesNothing) {
  RegisterSamples();
  TestUIGameEditorMenu& menu = TestUIGameEditorMenu::instance();
  // A copy of a text this long would need the heap, so it would show in the count.
  menu.textValue = "a text longer than a small string";
  editor->isShown = true;
  editor->StartNewMenuStack("TestUI");
  menu.collapsibleOpen = true;
  menu.pickedTextOpen = true;
  // The first passes may allocate while the buffers grow to their size; counting starts after
  // them.
  Step(3);
  platform::testing::AllocationCounter counter;
  Step(10);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace framework
