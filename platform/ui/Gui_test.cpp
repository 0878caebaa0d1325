/*
 * Drives the immediate-mode GUI through whole frames and checks it from outside, by object rects,
 * text, the log and the locals that the draw functions write. A test typically sets a draw
 * function, runs a Step so that the pooled objects exist, then sends taps, drags, keys or text and
 * reads the results. Widgets are found by call position, counted from 0, and a group's background
 * box takes a position too. Adding a call to a draw function therefore shifts the indices after
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

// Forwards OnGui to a function that a test can replace between frames; while it is empty this
// object draws nothing.
class Drawer : public GuiBehaviour {
 public:
  std::function<void()> draw;
  void OnGui() override {
    if (draw) draw();
  }
};

// GUI coordinates have their origin at the top left; the 1080 x 1920 screen's at the
// bottom left.
class GuiTest : public testing::UiTest {
 protected:
  GuiTest() {
    MakeEventSystem();
    drawer = &Make("Drawer").AddComponent<Drawer>();
  }
  static Vec2 At(float guiX, float guiY) { return {guiX, 1920 - guiY}; }
  void TapGui(float x, float y) { Tap(At(x, y)); }
  GuiSystem& Gui() { return GuiSystem::Of(engine); }
  RectTransform& WidgetRect(size_t i) { return RectOf(*Gui().WidgetObject(i)); }
  std::string WidgetText(size_t i) {
    return Gui().WidgetObject(i)->GetComponentInChildren<Text>()->GetText();
  }

  Drawer* drawer;
};

using platform::ui::Gui;

TEST_F(GuiTest, AreasAndGroupsPlaceWidgetsInCallOrderFromTheTopLeft) {
  drawer->draw = [] {
    Gui::BeginArea({5, 5, 400, 40});
    Gui::BeginHorizontal(&Gui::Skin().box);
    Gui::Button("A", {GuiOption::Width(100)});
    Gui::Button("B", {GuiOption::Width(100)});
    Gui::EndHorizontal();
    Gui::EndArea();
    Gui::BeginArea({5, 50, 250, 500});
    Gui::BeginVertical(&Gui::Skin().box);
    Gui::Label("first");
    Gui::Button("second", {GuiOption::Height(30)});
    Gui::EndVertical();
    Gui::EndArea();
  };
  Step();
  // Positions: 0 is the horizontal box, 1 A, 2 B, 3 the vertical box, 4 the label, 5 the button;
  // the areas take none.
  ASSERT_EQ(Gui().WidgetCount(), 6u);  // two boxes reserved before their content
  const float pad = Gui::Skin().box.padding;
  // The anchored position is the widget's lower-left corner in screen pixels, so its own height
  // comes off after the area's top and the padding.
  EXPECT_EQ(WidgetRect(1).AnchoredPosition(), Vec2(5 + pad, 1920 - 5 - pad - WidgetRect(1).SizeDelta().y));
  EXPECT_EQ(WidgetRect(1).SizeDelta().x, 100);
  EXPECT_EQ(WidgetRect(2).AnchoredPosition().x, 5 + pad + 100 + GuiSystem::SPACING);
  EXPECT_EQ(WidgetText(2), "B");
  // The vertical box spans its area's width, its content stacked downwards.
  EXPECT_EQ(WidgetRect(3).SizeDelta().x, 250);
  EXPECT_EQ(WidgetRect(4).SizeDelta().x, 250 - 2 * pad);
  const float labelBottom = WidgetRect(4).AnchoredPosition().y;
  EXPECT_EQ(WidgetRect(5).AnchoredPosition().y, labelBottom - GuiSystem::SPACING - 30);
  EXPECT_EQ(WidgetRect(3).SizeDelta().y, WidgetRect(4).SizeDelta().y + GuiSystem::SPACING + 30 + 2 * pad);
}

TEST_F(GuiTest, ButtonAnswersAPressOnceAndObjectsAreKeptByCallOrder) {
  std::vector<std::string> pressed;
  bool second = true;
  drawer->draw = [&] {
    Gui::BeginArea({0, 0, 300, 200});
    if (Gui::Button("one", {GuiOption::Height(40)})) pressed.push_back("one");
    if (second && Gui::Button("two", {GuiOption::Height(40)})) pressed.push_back("two");
    Gui::EndArea();
  };
  Step();
  SceneObject* first = Gui().WidgetObject(0);
  // Rows are 40 high with a spacing of 2, so this one spans 42 to 82.
  TapGui(50, 60);  // the second row
  Step();
  EXPECT_EQ(pressed, std::vector<std::string>{"two"});
  EXPECT_EQ(Gui().WidgetObject(0), first);
  second = false;
  Step();
  EXPECT_FALSE(Gui().WidgetObject(1)->ActiveSelf());  // not drawn: hidden, kept for later
  TapGui(50, 60);
  EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(GuiTest, TheGuiCanvasIsAboveEveryOtherAndOutlivesSceneLoads) {
  SceneObject& canvas = MakeCanvas("Game", RenderMode::ScreenSpaceOverlay, 100);
  platform::testing::Journal journal;
  // Covers the same top 300 by 100 pixels as the button, so a journal entry would mean the press
  // got through to the lower canvas.
  MakeImage("Under", canvas, 0, 1920 - 100, 300, 100).AddComponent<testing::PointerLog>(journal, "Under");
  int presses = 0;
  drawer->draw = [&] {
    Gui::BeginArea({0, 0, 300, 100});
    if (Gui::Button("over", {GuiOption::Height(100)})) ++presses;
    Gui::EndArea();
  };
  Step();
  TapGui(10, 10);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(Gui().WidgetObject(0)->IsPersistent());
}

TEST_F(GuiTest, TextFieldEditsWhileFocusedUntilEnterOrAPressElsewhere) {
  std::string text = "ab";
  int changes = 0;
  drawer->draw = [&] {
    Gui::BeginArea({0, 0, 300, 200});
    if (Gui::TextField(text, {GuiOption::Height(40)})) ++changes;
    Gui::Button("elsewhere", {GuiOption::Height(40)});
    Gui::EndArea();
  };
  Step();
  Input().InjectText("x");
  Step();
  EXPECT_EQ(text, "ab");  // not focused yet
  TapGui(10, 10);
  // Two characters in three bytes: the second takes two in UTF-8, which the Backspace below must
  // remove together.
  Input().InjectText("c\xc3\xa9");
  Step();
  EXPECT_EQ(text, "abc\xc3\xa9");
  Input().InjectKey(Key::Backspace, true);
  Step();
  Input().InjectKey(Key::Backspace, false);
  EXPECT_EQ(text, "abc");  // a whole character
  EXPECT_EQ(WidgetText(0), "abc");
  TapGui(10, 60);
  Input().InjectText("z");
  Step();
  EXPECT_EQ(text, "abc");
  TapGui(10, 10);
  Input().InjectKey(Key::Enter, true);
  Step();
  Input().InjectText("z");
  Step();
  EXPECT_EQ(text, "abc");
  // One for the typed text, which is taken in a single pass, and one for the Backspace; gaining
  // focus, losing it and Enter report no change.
  EXPECT_EQ(changes, 2);
}

TEST_F(GuiTest, ToggleFlipsOnAPressAndSliderFollowsThePointer) {
  bool on = false;
  float value = 0;
  drawer->draw = [&] {
    Gui::BeginArea({0, 0, 200, 200});
    on = Gui::Toggle(on);
    value = Gui::HorizontalSlider(value, -1, 1, {GuiOption::Height(20)});
    Gui::EndArea();
  };
  Step();
  TapGui(5, 5);
  EXPECT_TRUE(on);
  const float sliderY = WidgetRect(0).SizeDelta().y + GuiSystem::SPACING + 10;
  TapGui(150, sliderY);
  // 150 of 200 across is 0.75 of the range: -1 + 0.75 * 2 = 0.5. The drag to 190 below is 0.95 of
  // it, so 0.9.
  EXPECT_FLOAT_EQ(value, 0.5f);
  Down(At(100, sliderY));
  MoveTo(At(140, sliderY));
  MoveTo(At(190, sliderY));
  Up(At(190, sliderY));
  EXPECT_FLOAT_EQ(value, 0.9f);
  EXPECT_TRUE(on);
}

TEST_F(GuiTest, ScrollViewDragsItsContentClampedAndClipsPresses) {
  Vec2 scroll{0};
  int pressed = -1;
  drawer->draw = [&] {
    Gui::BeginArea({0, 0, 300, 400});
    scroll = Gui::BeginScrollView(scroll, {GuiOption::Width(300), GuiOption::Height(200)});
    for (int i = 0; i < 10; ++i)
      if (Gui::Button("row", {GuiOption::Height(48)})) pressed = i;
    Gui::EndScrollView();
    Gui::EndArea();
  };
  // A scroll view's slot keeps the content size of the last pass, so one pass measures the rows
  // before the next uses the result.
  Step(2);
  // Without clipping, y 210 would hit the fifth row, which spans 200 to 248.
  TapGui(10, 210);  // below the view: clipped
  EXPECT_EQ(pressed, -1);
  Down(At(10, 150));
  MoveTo(At(10, 120));
  MoveTo(At(10, 50));
  Up(At(10, 50));
  EXPECT_FLOAT_EQ(scroll.y, 100);
  TapGui(10, 10);
  EXPECT_EQ(pressed, 2);  // 100 + 10 falls on the third row
  Down(At(10, 190));
  MoveTo(At(10, 150));
  MoveTo(At(10, -300));
  Up(At(10, -300));
  // Content of 498 less the view's 200 leaves 298; the drag of 490 on top of the 100 already
  // scrolled would go far past it.
  EXPECT_FLOAT_EQ(scroll.y, 10 * 48 + 9 * GuiSystem::SPACING - 200);  // the content's end
}

TEST_F(GuiTest, WidgetsOutsideAPassAreMisuse) {
  EXPECT_THROW(Gui::Button("no"), MisuseError);
  drawer->draw = [] { Gui::BeginArea({0, 0, 10, 10}); };
  {
    platform::testing::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("left open"));
  }
}

TEST_F(GuiTest, ASteadyPassAllocatesNothing) {
  // Longer than the usual inline buffer of std::string, so a copy made during a pass would show up
  // as an allocation.
  std::string text = "a longer text than fits in place";
  bool on = false;
  float value = 0.5f;
  Vec2 scroll{0};
  drawer->draw = [&] {
    Gui::BeginArea({5, 5, 400, 800});
    Gui::BeginVertical(&Gui::Skin().box);
    Gui::Label("A label that is long enough to be on the heap");
    Gui::TextField(text);
    on = Gui::Toggle(on, "toggle");
    value = Gui::HorizontalSlider(value, 0, 1);
    scroll = Gui::BeginScrollView(scroll, {GuiOption::Width(300), GuiOption::Height(200)});
    for (int i = 0; i < 20; ++i) Gui::Button("a button in a scroll view");
    Gui::EndScrollView();
    Gui::EndVertical();
    Gui::EndArea();
  };
  // The first passes may allocate while the pool and buffers grow; counting starts once they have
  // settled.
  Step(3);
  platform::testing::AllocationCounter counter;
  Step(10);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform::ui
