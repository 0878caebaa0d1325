/*
 * Drives the widgets as a user would, mostly by taps and drags at screen positions, and checks
 * their values, visuals and notifications. The shared fixture supplies an event system and an
 * overlay canvas without a scaler, so the positions given to the rects are also pixels on screen.
 * Listeners append to local logs, and their connections are kept in the fixture because a listener
 * lasts only as long as its connection.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/AllocationCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

using ::testing::ElementsAre;
using testing::UiTest;

// The base constructor has already set the screen when these members are initialized, so the
// canvas fits it from the start.
class WidgetTest : public UiTest {
 protected:
  WidgetTest() : es(MakeEventSystem()), canvas(MakeCanvas("Canvas")) {}
  EventSystem& es;
  SceneObject& canvas;
};

// Answers content-bound events.
class Handler : public Component {
 public:
  // Must be set before the first event, as OnEvent does not check it.
  std::vector<std::string>* log = nullptr;
  bool OnEvent(const std::string& name, const std::string& argument) override {
    log->push_back(name + "(" + argument + ")");
    return true;
  }
};

TEST_F(WidgetTest, RichTextShowsItsVisibleCharactersWithoutMarkup) {
  Text& label = MakeRect("Label", MakeCanvas("Canvas"), 0, 0, 400, 100).AddComponent<Text>();
  label.SetText("<b>Héllo</b> <color=#ff0000>red</color> <size=20>big</size>");
  EXPECT_EQ(label.VisibleText(), "Héllo red big");
  label.SetMaxVisibleCharacters(3);
  // The accented letter takes two bytes in UTF-8, so these three characters are four bytes long.
  EXPECT_EQ(label.VisibleText(), "Hél");  // code points, not bytes
  label.SetMaxVisibleCharacters(0);
  EXPECT_EQ(label.VisibleText(), "");
  // A negative count lifts the limit, whereas zero hides everything.
  label.SetMaxVisibleCharacters(-1);
  label.richText = false;
  EXPECT_EQ(label.VisibleText(), label.GetText());
  label.richText = true;
  label.SetText("<color=red>x</color><u>y</u>");
  // Markup the label does not know, such as the u tag, stays in the text as written.
  EXPECT_EQ(label.VisibleText(), "x<u>y</u>");
  // Texts that fit the room made for them allocate nothing.
  label.ReserveText(64);
  // Built before the counter starts, so that its own allocation is not counted.
  const std::string longer(40, 'z');
  platform::testing::AllocationCounter counter;
  label.SetText(longer);
  // Cutting the text through a string_view avoids the temporary string that std::string::substr
  // would create.
  label.SetText(std::string_view(longer).substr(0, 20));
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(label.GetText(), std::string(20, 'z'));
}

TEST_F(WidgetTest, ButtonRunsBoundCallsThenListenersInOrderOfAddition) {
  SceneObject& o = MakeImage("button", canvas, 0, 0, 200, 100);
  Button& button = o.AddComponent<Button>();
  std::vector<std::string> log;
  Handler& handler = Make("handler").AddComponent<Handler>();
  handler.log = &log;
  button.onClick.binding.calls.push_back({&handler.Owner(), "", "Play", "1"});
  // Declared ahead of the listeners because the third one captures it by reference in order to end
  // it.
  Connection second;
  connections.push_back(button.onClick.AddListener([&] { log.push_back("first"); }));
  second = button.onClick.AddListener([&] {
    log.push_back("second");
    connections.push_back(button.onClick.AddListener([&] { log.push_back("added"); }));
  });
  connections.push_back(button.onClick.AddListener([&] {
    log.push_back("third");
    second.Dispose();
  }));
  Tap({100, 50});
  // The second listener has already run when the third ends it, so it still shows up here. The
  // listener it added has to wait for the next click.
  EXPECT_THAT(log, ElementsAre("Play(1)", "first", "second", "third"));
  log.clear();
  Tap({100, 50});
  // The second is gone, so no further listener is added and "added" appears once.
  EXPECT_THAT(log, ElementsAre("Play(1)", "first", "third", "added"));

  button.onClick.RemoveAllListeners();
  EXPECT_EQ(button.onClick.ListenerCount(), 0u);
  log.clear();
  Tap({100, 50});
  EXPECT_THAT(log, ElementsAre("Play(1)"));  // bound calls stay
}

TEST_F(WidgetTest, ButtonIsInertWhenItOrAGroupAboveIsNotInteractableAndTintsItsState) {
  SceneObject& panel = MakeRect("panel", canvas, 0, 0, 500, 500);
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  SceneObject& o = MakeImage("button", panel, 0, 0, 200, 100);
  Button& button = o.AddComponent<Button>();
  Image& image = *o.GetComponent<Image>();
  int clicks = 0;
  connections.push_back(button.onClick.AddListener([&] { ++clicks; }));

  Down({100, 50});
  EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
  EXPECT_EQ(image.Tint(), button.colors.pressedColor);
  Up({100, 50});
  EXPECT_EQ(clicks, 1);
  // The pointer still rests on the button after the release, yet the tint is back to normal.
  EXPECT_EQ(image.Tint(), button.colors.normalColor);
  EXPECT_EQ(image.color, Color::White());  // the tint leaves the colour alone

  button.SetInteractable(false);
  EXPECT_EQ(image.Tint(), button.colors.disabledColor);
  Tap({100, 50});
  button.SetInteractable(true);
  group.interactable = false;
  Tap({100, 50});
  // One check covers both blocked taps: the first was stopped by the button's own flag, the second
  // by the group above it.
  EXPECT_EQ(clicks, 1);
  // The state takes the group into account, although the button's own flag is true again.
  EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
  group.interactable = true;
  // Clicks from code, without a pointer, once nothing blocks the button any more.
  button.Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndAGroupKeepsExactlyOneOn) {
  ToggleGroup& group = Make("group").AddComponent<ToggleGroup>();
  Toggle* toggles[3];
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The toggles start at x 0, 200 and 400 and are 100 wide, so a tap at x 250 hits the middle of
    // t1.
    SceneObject& o = MakeImage("t" + std::to_string(i), canvas, 200.0f * static_cast<float>(i), 0, 100, 100);
    toggles[i] = &o.AddComponent<Toggle>();
    connections.push_back(toggles[i]->onValueChanged.AddListener(
        [&changes, i](bool on) { changes.push_back("t" + std::to_string(i) + (on ? "+" : "-")); }));
  }
  Tap({50, 50});
  EXPECT_TRUE(toggles[0]->IsOn());
  Tap({50, 50});
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_THAT(changes, ElementsAre("t0+", "t0-"));

  changes.clear();
  // Joining a group with everything off switches nothing on, so the next check starts with "t0+"
  // from the call below.
  for (Toggle* t : toggles) t->SetGroup(&group);
  toggles[0]->SetIsOn(true);
  Tap({250, 50});
  // The old toggle reports that it went off before the new one reports that it is on.
  EXPECT_THAT(changes, ElementsAre("t0+", "t0-", "t1+"));
  Tap({250, 50});  // the one that is on cannot switch itself off
  EXPECT_TRUE(toggles[1]->IsOn());
  group.allowSwitchOff = true;
  Tap({250, 50});
  EXPECT_FALSE(group.AnyTogglesOn());
  // The value changes silently: the last entries are still those of t1.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_THAT(changes, ElementsAre("t0+", "t0-", "t1+", "t1-"));
}

TEST_F(WidgetTest, SliderClampsSnapsAndFollowsThePointer) {
  // The track covers x 100..500, so a press at x maps to (x - 100) / 400 of the range.
  SceneObject& track = MakeImage("slider", canvas, 100, 100, 400, 40);
  Slider& slider = track.AddComponent<Slider>();
  SceneObject& area = MakeFill("handleArea", track);
  SceneObject& handle = Make("handle", &area);
  handle.AddComponent<RectTransform>().SetSizeDelta({20, 0});
  slider.SetHandleRect(&RectOf(handle));
  std::vector<float> values;
  connections.push_back(slider.onValueChanged.AddListener([&](float v) { values.push_back(v); }));

  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.6f);
  slider.SetValue(20);
  slider.SetValue(10);  // no change, no report
  slider.SetMaxValue(5);
  // 3.6 snaps to 4, 20 is clamped to 10, and lowering the maximum to 5 pulls the value down with a
  // report of its own. Raising the maximum at the start left the value as it was and reported
  // nothing.
  EXPECT_THAT(values, ElementsAre(4, 10, 5));
  // The handle's anchor is the value's share of the range, here 5 / 5.
  EXPECT_FLOAT_EQ(RectOf(handle).AnchorMin().x, 1);

  slider.SetMaxValue(1);
  slider.SetWholeNumbers(false);
  // Drops whatever the new limits reported, so that the list holds just the drag.
  values.clear();
  Down({200, 120});  // a quarter along the track
  MoveTo({400, 120});  // no threshold for sliders
  Up({400, 120});
  // The press and the move report once each. The release is at the same point, so the value does
  // not change again.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.25f, 1e-5f);
  EXPECT_NEAR(values[1], 0.75f, 1e-5f);
  EXPECT_NEAR(RectOf(handle).AnchorMin().x, 0.75f, 1e-5f);

  slider.SetDirection(Slider::Direction::RightToLeft);
  Tap({200, 120});
  // Mirrored, the quarter point means 1 - 0.25 = 0.75, while the handle stays under the finger at
  // anchor 0.25.
  EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);
  EXPECT_NEAR(RectOf(handle).AnchorMin().x, 0.25f, 1e-5f);
}

TEST_F(WidgetTest, ScrollViewNormalizedPositionAndScrollEvents) {
  SceneObject& view = MakeImage("view", canvas, 0, 0, 400, 400);
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  SceneObject& c = Make("content", &view);
  RectTransform& content = c.AddComponent<RectTransform>();
  // Anchored and pivoted at the view's top-left corner: scrolling right makes the content's x
  // negative, and scrolling down makes its y positive.
  content.SetLayout({0, 1}, {0, 1}, {0, 1}, {0, 0}, {1200, 1400});  // 800 and 1000 hidden
  scroll.content = &content;
  std::vector<Vec2> reported;
  connections.push_back(scroll.onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p); }));

  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);
  // Vertical position counts from the bottom, so unscrolled content is at 1.
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
  scroll.SetNormalizedPosition({0.5f, 0});
  // Half of the 800 hidden units moves the content left by 400, and vertical 0 moves it up by the
  // full 1000.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -400);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 1000);
  EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-5f);
  EXPECT_FALSE(reported.empty());

  scroll.horizontal = false;
  scroll.scrollSensitivity = 10;
  es.ProcessScroll({200, 200}, {0, 3});  // up: towards the top, content moves down
  // Three notches at sensitivity 10 make 30 units: 1000 - 30 = 970.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 970);
  // Switching the horizontal axis off keeps the offset it had.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -400);
  es.ProcessScroll({200, 200}, {0, -200});  // clamped at the bottom end
  // 200 notches would add 2000 to 970; the content stops at its hidden height.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 1000);
}

TEST_F(WidgetTest, ImagesClampTheirFillKeepTheSpritesAspectAndScrollUvs) {
  Image& image = *MakeImage("image", canvas, 0, 0, 200, 100).GetComponent<Image>();
  image.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1);
  image.SetFillAmount(-1);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0);
  image.spriteSize = {50, 50};
  image.preserveAspect = true;
  image.GetRectTransform()->SetPivot(Vec2(0.5f));  // centred: rect -100..100
  const Rect drawn = image.DrawnRect();
  // The square sprite is limited by the height of 100, so it is drawn 100 wide and centred in the
  // 200 available, from -50 to 50.
  EXPECT_FLOAT_EQ(drawn.width, 100);
  EXPECT_FLOAT_EQ(drawn.x, -50);

  RawImage& raw = MakeRect("raw", canvas, 0, 0, 10, 10).AddComponent<RawImage>();
  raw.ScrollUv({0.75f, -0.25f});
  raw.ScrollUv({0.5f, 0});
  // Offsets wrap into 0..1: x goes to 0.75, then 1.25, which becomes 0.25, and y goes from -0.25
  // to 0.75.
  EXPECT_FLOAT_EQ(raw.uvRect.x, 0.25f);
  EXPECT_FLOAT_EQ(raw.uvRect.y, 0.75f);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The reopened unnamed namespace is the same one within this source file, so WidgetTest is still
// the fixture from above.
TEST_F(WidgetTest, DropdownOpensItsListOnTopAndSelectsATappedOption) {
  SceneObject& o = MakeImage("dropdown", canvas, 100, 1000, 300, 60);
  Dropdown& dropdown = o.AddComponent<Dropdown>();
  dropdown.captionText = &MakeFill("caption", o).AddComponent<Text>();
  // The caption covers the whole dropdown and would otherwise take the pointer hits meant for it.
  dropdown.captionText->raycastTarget = false;
  std::vector<int> changed;
  connections.push_back(dropdown.onValueChanged.AddListener([&](int v) { changed.push_back(v); }));
  // Without options there is no selection, which is shown as -1.
  EXPECT_EQ(dropdown.Value(), -1);
  dropdown.AddOptions({"MAIN", "STORAGE", "FARM"});
  // The first options select index 0 and fill the caption, but listeners are not told.
  EXPECT_EQ(dropdown.Value(), 0);
  EXPECT_EQ(dropdown.captionText->GetText(), "MAIN");
  EXPECT_TRUE(changed.empty());

  Tap({250, 1030});
  // Fatal, because the taps that follow make sense only with the list open.
  ASSERT_TRUE(dropdown.IsExpanded());
  ASSERT_EQ(dropdown.Items().size(), 3u);
  // Rows hang below the dropdown, 60 each: "FARM" spans y 820..880.
  Tap({250, 850});
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.SelectedText(), "FARM");
  EXPECT_EQ(dropdown.captionText->GetText(), "FARM");
  // Options are reported by index, and "FARM" is the third.
  EXPECT_EQ(changed, std::vector<int>{2});

  // A tap beside the list closes it unchanged; the same option again does not notify.
  Tap({250, 1030});
  // Outside both the dropdown, at x 100..400, and the rows below it.
  Tap({900, 300});
  EXPECT_FALSE(dropdown.IsExpanded());
  Tap({250, 1030});
  Tap({250, 850});
  EXPECT_EQ(changed, std::vector<int>{2});

  dropdown.SetInteractable(false);
  Tap({250, 1030});
  EXPECT_FALSE(dropdown.IsExpanded());
  dropdown.ClearOptions();
  // Clearing goes back to the state without options, so reading the selected text stays valid.
  EXPECT_EQ(dropdown.Value(), -1);
  EXPECT_EQ(dropdown.SelectedText(), "");
}

}  // namespace
}  // namespace platform::ui
