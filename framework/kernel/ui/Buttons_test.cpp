/*
 * Drives buttons, toggles and tabs with a simulated pointer and checks their clicks, looks and
 * feedback. The fixture sets up a canvas and an event system with a FilteredInputModule, and
 * MakeButton wires a button to a recording sound service and a click list before initializing it.
 * Tests then alternate pointer calls with steps of the engine clock, since the animations, repeats
 * and locks need time to pass. Checks made straight after a call, with no step between, pin what
 * has to happen at once. TabsTest builds a row of tabs and their group on top of the same fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/ui/ButtonBase.h"
#include "framework/kernel/ui/ButtonToggle.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "framework/kernel/audio/ISoundService.h"
#include "framework/kernel/ui/TabButton.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestFixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;
using platform::Color;
using platform::SceneObject;
using platform::Vec2;

// Keeps the played names in order, so a test can compare which sound was asked for and how often.
// It reports itself unmuted at full volume, so muting cannot explain a missing name.
struct RecordingSound : Audio::ISoundService {
  std::vector<std::string> played;
  bool IsMuted() const override { return false; }
  void IsMuted(bool) override {}
  float Volume() const override { return 1; }
  void Volume(float) override {}
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};

// The click listeners capture this and append to clicks, and their connections are kept in the
// base fixture's list. The module is kept by pointer so that a test can lock input in the middle
// of a gesture.
class ButtonTest : public platform::ui::testing::UiTest {
 protected:
  ButtonTest() : canvas(MakeCanvas("Canvas")) {
    SceneObject& es = Make("EventSystem");
    es.AddComponent<platform::ui::EventSystem>();
    module = &es.AddComponent<FilteredInputModule>();
  }
  // A button with a grey background at (x, y), 200 x 100; initialized.
  template <class B = ButtonBase>
  B& MakeButton(const std::string& name, SceneObject& parent, float x, float y) {
    SceneObject& o = MakeImage(name, parent, x, y, 200, 100);
    auto* image = o.GetComponent<platform::ui::Image>();
    image->color = Color(0.8f, 0.8f, 0.8f, 1);
    B& b = o.AddComponent<B>();
    b._background = image;
    b.soundService = sound;
    connections.push_back(b.onClick.AddListener([this, name] { clicks.push_back(name + "@" + std::to_string(Time())); }));
    // Comes after the background, sound service and listener are in place. Fields that a test sets
    // after MakeButton, such as _soundName or _onClickedFx, must therefore be picked up when they
    // are used.
    b.Initialize();
    return b;
  }
  float Time() const { return static_cast<float>(engine.GetTimeState().time); }
  float ScaleOf(const platform::Component& c) const { return c.GetTransform().LocalScale().x; }
  // Moves the held pointer in steps of 8 px to `to`.
  void DragTo(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    // The extra step keeps each move under 8 px on the longer axis and makes a zero-length drag
    // still send one move. 48 px gives 48 / 8 + 1 = 7 steps of about 6.9 px, and the last step, at
    // 7 / 7, lands on `to`.
    const int steps = static_cast<int>(std::max(std::abs(d.x), std::abs(d.y)) / 8) + 1;
    for (int i = 1; i <= steps; ++i) MoveTo(from + d * (static_cast<float>(i) / static_cast<float>(steps)));
  }

  SceneObject& canvas;
  FilteredInputModule* module = nullptr;
  std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, APressAndReleaseInsideClicksOnceWithItsFeedback) {
  ButtonBase& button = MakeButton("Play", canvas, 100, 100);
  auto& fx = Make("Fx", &button.Owner()).AddComponent<platform::ParticleSystem>();
  // The effect is kept from playing by itself, and its play count is read afterwards as a
  // baseline, so the one extra play expected below can come from the click alone.
  fx.playOnAwake = false;
  fx.Stop();
  button._onClickedFx = &fx;
  const uint32_t plays = fx.PlayCount();
  Step(10);
  Down({200, 150});
  // Holds long enough for the press animation to end: scale 0.9, and red at 0.8 * 0.75 = 0.6.
  StepSeconds(0.3f);
  EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4f);
  const Color pressed = button._background->color;
  EXPECT_NEAR(pressed.r, 0.6f, 1e-3f) << "darkened a quarter towards black";
  Up({200, 150});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_THAT(sound->played, ElementsAre("ui_button_click"));
  EXPECT_EQ(fx.PlayCount(), plays + 1);
  // The press was held for 0.3 s before the release, so a click time taken at the press or left at
  // zero would fail here.
  EXPECT_GT(button.TimeLastClick(), 0.3f);
  StepSeconds(0.3f);
  EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-4f);
  EXPECT_NEAR(button._background->color.r, 0.8f, 1e-3f);

  // A custom sound; a press that leaves the button releases there without a click.
  button._useCustomSound = true;
  button._soundName = "coin";
  Tap({200, 150});
  EXPECT_EQ(sound->played.back(), "coin");
  Down({200, 150});
  MoveTo({600, 150});
  EXPECT_FALSE(button.IsPressedDown()) << "released when the pointer left";
  Up({600, 150});
  // The two clicks are the first press and the tap; the press that left the button added none.
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, ADragOnAButtonInAListScrollsTheListPastHalfAnInchAndThenNeverClicks) {
  SceneObject& view = MakeImage("List", canvas, 0, 400, 400, 600);
  auto& scroll = view.AddComponent<platform::ui::ScrollRect>();
  scroll.horizontal = false;
  // Without inertia the content does not coast after a release, so the offsets compared below come
  // from the pointer.
  scroll.inertia = false;
  SceneObject& content = Make("Content", &view);
  auto& rect = content.AddComponent<platform::ui::RectTransform>();
  // Anchored to the top edge of the view, as wide as the view and 2000 high. The view's top is at
  // 400 + 600 = 1000, so the content starts at 1000 - 2000 = -1000 and a row at 1700 appears at
  // 700.
  rect.SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
  scroll.content = &rect;
  scroll.viewport = &RectOf(view);
  ButtonBase& row = MakeButton("Row", content, 100, 1700);  // 700..800 on screen
  EXPECT_EQ(row.ParentScroll(), &scroll);
  EXPECT_TRUE(row.IsVerticalScroll());

  // 0.3 inch (48 px at 160 dpi): still a click, and the list stays.
  Down({200, 750});
  DragTo({200, 750}, {200, 702});
  Up({200, 702});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0);

  // 0.6 inch up: the list takes the drag once half an inch is passed; no click.
  Step(30);
  Down({200, 720});
  // 70 px is about 0.44 inch at 160 dpi, still short of the 80 px that make half an inch.
  DragTo({200, 720}, {200, 790});
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0) << "under half an inch the list does not move";
  // The pointer is still held, so the travel adds up from the press at 720: 816 - 720 = 96 px, or
  // 0.6 inch, which is past the threshold.
  DragTo({200, 790}, {200, 816});
  const float scrolled = rect.AnchoredPosition().y;
  EXPECT_GT(scrolled, 0);
  DragTo({200, 816}, {200, 860});
  EXPECT_GT(rect.AnchoredPosition().y, scrolled);
  Up({200, 860});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(ButtonTest, ANotInteractableButtonTakesItsDisabledLookAndIgnoresPresses) {
  ButtonBase& button = MakeButton("Buy", canvas, 100, 100);
  button._changeColor = true;
  button._changeSprite = true;
  button._enabledColor = Color(0, 1, 0, 1);
  button._disabledColor = Color(0.5f, 0.5f, 0.5f, 1);
  button._enabledSprite = "buy_on";
  button._disabledSprite = "buy_off";
  button.SetInteractable(false);
  // The sprite is checked without a step because it changes at once, while the colour fades:
  // unfinished after 0.05 s and complete by 0.12 s.
  EXPECT_EQ(button._background->sprite, "buy_off");
  StepSeconds(0.05f);
  EXPECT_NE(button._background->color, button._disabledColor);
  StepSeconds(0.07f);
  EXPECT_EQ(button._background->color, button._disabledColor);
  Tap({200, 150});
  EXPECT_TRUE(clicks.empty());
  // The scale stays at 1, so the refused tap did not start the press animation either.
  EXPECT_FLOAT_EQ(ScaleOf(button), 1);
  button.SetInteractable(true);
  // The tap follows at once, so a button has to accept presses again before its colour has faded
  // back.
  Tap({200, 150});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, AButtonPressedBeforeALockIsReleasedButDoesNotClick) {
  ButtonBase& button = MakeButton("Play", canvas, 100, 100);
  Down({200, 150});
  // The lock falls between press and release. GatePointer remembers the receiver of the press and
  // lets its release through, so the button does not stay pressed, but it judges the click by the
  // filter in force at that moment.
  module->Lock();
  Up({200, 150});
  EXPECT_FALSE(button.IsPressedDown());
  EXPECT_TRUE(clicks.empty());
  module->Unlock();
  Step(30);
  Tap({200, 150});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, ARepeatableButtonClicksFasterWhileHeldAndStopsWhenDisabled) {
  auto& button = MakeButton<ButtonRepeatable>("Plus", canvas, 100, 100);
  StepSeconds(1);  // long after the last click
  const float start = Time();
  Down({200, 150});
  std::vector<float> times;
  // A click made by the press itself is noted before the first step, so times[0] is close to zero.
  if (!clicks.empty()) times.push_back(Time() - start);
  for (float held = 0; held < 2.0f; held += DT) {
    // Clicks are noticed by comparing the count around a step, so one frame adds at most one time.
    // The later check that clicks and times have equal size also shows that no frame held two
    // clicks.
    const size_t before = clicks.size();
    Step();
    if (clicks.size() > before) times.push_back(Time() - start);
  }
  // At once, then 0.5 s, 0.2 s, and 0.2 - 0.15 * k / 25 s after the k-th click, each
  // within the frame its time falls in.
  const std::vector<float> intervals = {0.5f, 0.2f, 0.182f, 0.176f, 0.17f, 0.164f};
  // Guards the times[i + 1] reads below. The six intervals add up to 1.392 s, which fits into the
  // 2 s of holding. For the third click the formula gives 0.2 - 0.15 * 3 / 25 = 0.182.
  ASSERT_GT(times.size(), intervals.size());
  EXPECT_NEAR(times[0], 0, DT * 1.01f);
  for (size_t i = 0; i < intervals.size(); ++i)
    EXPECT_NEAR(times[i + 1] - times[i], intervals[i], DT * 1.01f) << "after click " << i;
  // Feedback may be skipped when clicks come quickly, but it may not outnumber them.
  EXPECT_LT(sound->played.size(), clicks.size() + 1);
  Up({200, 150});
  EXPECT_EQ(clicks.size(), times.size()) << "releasing does not click";

  // Not interactable while held: released at the next frame.
  Step(30);
  Down({200, 150});
  Step();
  button.SetInteractable(false);
  Step();
  EXPECT_FALSE(button.IsPressedDown());
  // Counted after the release, so clicks made by the press itself are not mistaken for later
  // repeats.
  const size_t count = clicks.size();
  StepSeconds(1);
  EXPECT_EQ(clicks.size(), count);
}

TEST_F(ButtonTest, TheFeedbackOfARepeatableButtonPlaysAtMostEveryMinimumDelay) {
  auto& button = MakeButton<ButtonRepeatable>("Plus", canvas, 100, 100);
  // Equal start and final delays remove the speeding up, leaving a steady 0.02 s between clicks,
  // about 50 in a second. The lower bound of 25 leaves room for clicks that wait for a frame.
  button._startClicksDelay = button._finalClicksDelay = 0.02f;
  button._secondClickDelay = 0.02f;
  StepSeconds(1);
  Down({200, 150});
  StepSeconds(1);
  Up({200, 150});
  EXPECT_GE(clicks.size(), 25u);
  // The added one is the feedback at the very start: a minimum delay of 0.1 s, for example, would
  // allow 10 + 1 in one second.
  EXPECT_LE(sound->played.size(), static_cast<size_t>(1 / button._clickFxMinDelay) + 1);
}

TEST_F(ButtonTest, AToggleTappedOnGrowsAndRecoloursAndTappedOffShrinksBack) {
  SceneObject& o = MakeImage("Tab", canvas, 0, 0, 100, 100);
  auto& toggle = o.AddComponent<platform::ui::Toggle>();
  auto& look = o.AddComponent<ButtonToggle>();
  auto& element = o.AddComponent<platform::ui::LayoutElement>();
  look._element = &element;
  look._background = o.GetComponent<platform::ui::Image>();
  look._normalSize = {100, 100};
  look._expandedSize = {180, 100};
  look._normalBackground = "tab";
  look._expandedBackground = "tab_wide";
  look._expandedBackgroundColor = Color(1, 0.5f, 0, 1);
  SceneObject& name = MakeRect("Name", o, 0, 0, 100, 20);
  auto& nameGroup = name.AddComponent<platform::ui::CanvasGroup>();
  nameGroup.alpha = 0;
  look._nameGroup = &nameGroup;
  std::vector<std::string> events;
  connections.push_back(look.onSelected.AddListener([&](bool) { events.push_back("selected"); }));
  connections.push_back(look.onDeselected.AddListener([&](bool) { events.push_back("deselected"); }));
  // The sizes, sprites, name group and listeners are all set beforehand, with the name hidden, so
  // the look starts from its normal state.
  look.Initialize();
  Step();
  Tap({50, 50});
  EXPECT_TRUE(look.IsSelected());
  Step();
  EXPECT_EQ(look._background->sprite, "tab_wide");
  EXPECT_FLOAT_EQ(nameGroup.alpha, 0) << "the name fades in during the last quarter";
  StepSeconds(0.3f);
  EXPECT_EQ(element.PreferredSize(), Vec2(180, 100));
  EXPECT_EQ(look._background->color, Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(nameGroup.alpha, 1);
  Step(30);
  Tap({50, 50});
  EXPECT_FALSE(toggle.IsOn());
  StepSeconds(0.3f);
  EXPECT_EQ(element.PreferredSize(), Vec2(100, 100));
  EXPECT_EQ(look._background->sprite, "tab");
  EXPECT_FLOAT_EQ(nameGroup.alpha, 0);
  EXPECT_THAT(events, ElementsAre("selected", "deselected"));
  // Selecting from code has to move the toggle and raise the same events as a tap, here without
  // any step between.
  look.Select();
  EXPECT_TRUE(toggle.IsOn());
  look.Deselect();
  EXPECT_THAT(events, ElementsAre("selected", "deselected", "selected", "deselected"));
}

// The tabs are created before their group is initialized. The listener is added after that, so
// selected leaves out the initial selection of tab 0.
class TabsTest : public ButtonTest {
 protected:
  TabsTest() {
    SceneObject& row = MakeRect("Tabs", canvas, 0, 0, 600, 100);
    for (int i = 0; i < 3; ++i) {
      // Tabs start at x = 0, 200 and 400, so a tap at (300, 50) hits the middle of tab 1.
      auto& tab = MakeButton<Game::UI::TabButton>("Tab" + std::to_string(i), row, 200.0f * i, 0);
      SceneObject& on = MakeRect("On", tab.Owner(), 0, 0, 200, 100);
      SceneObject& off = MakeRect("Off", tab.Owner(), 0, 0, 200, 100);
      tab._selectedArea = &on.AddComponent<platform::ui::CanvasGroup>();
      tab._nonSelectedArea = &off.AddComponent<platform::ui::CanvasGroup>();
      tab._resizableArea = &tab.Owner().AddComponent<platform::ui::CanvasGroup>();
      tab._nonSelectedWidth = 200;
      tab._selectedWidth = 260;
      tabs.push_back(&tab);
    }
    group = &row.AddComponent<Game::UI::TabButtonsGroup>();
    group->Initialize();
    connections.push_back(group->onTabSelected.AddListener([this](int32_t i) { selected.push_back(i); }));
  }
  std::vector<Game::UI::TabButton*> tabs;
  Game::UI::TabButtonsGroup* group = nullptr;
  std::vector<int32_t> selected;
};

TEST_F(TabsTest, SelectingATabDeselectsTheOthersAndLocksThemForAMoment) {
  EXPECT_EQ(group->SelectedTabButtonIndex(), 0);
  StepSeconds(0.5f);
  EXPECT_TRUE(tabs[0]->IsSelected());
  EXPECT_FALSE(tabs[0]->_nonSelectedArea->Owner().ActiveSelf());

  Tap({300, 50});
  EXPECT_THAT(selected, ElementsAre(1)) << "told at once";
  EXPECT_TRUE(tabs[1]->IsSelected());
  EXPECT_FALSE(tabs[0]->IsSelected()) << "deselected when the group's sequence started";
  EXPECT_FALSE(tabs[0]->Interactable());
  // Tab 2 was not selected before, yet it is locked too: the lock covers the tabs other than the
  // chosen one, not just the one being left. It still holds after 0.1 s and is gone after 0.3 s.
  EXPECT_FALSE(tabs[2]->Interactable());
  StepSeconds(0.1f);
  EXPECT_FALSE(tabs[2]->Interactable());
  StepSeconds(0.2f);
  EXPECT_TRUE(tabs[0]->Interactable());
  EXPECT_TRUE(tabs[2]->Interactable());
  EXPECT_FLOAT_EQ(RectOf(tabs[1]->Owner()).SizeDelta().x, 260);
  EXPECT_FLOAT_EQ(RectOf(tabs[0]->Owner()).SizeDelta().x, 200);

  Tap({300, 50});  // already selected
  // Neither choosing the selected tab again nor an index outside 0 to 2 may report a selection.
  group->Select(7);
  EXPECT_THAT(selected, ElementsAre(1));

  // A selection while its animation runs finishes that animation first.
  group->Select(2);
  Step();
  EXPECT_TRUE(tabs[2]->IsTransitioning());
  // No step follows, so the old non-selected area can be inactive only if this call finished the
  // running animation itself.
  tabs[2]->ShowSelected();
  EXPECT_FALSE(tabs[2]->_nonSelectedArea->Owner().ActiveSelf()) << "the running one was completed";
}

}  // namespace
}  // namespace framework
