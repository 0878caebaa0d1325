/*
 * Drives toggles and tab groups with simulated pointer input and checks state, visibility, colours
 * and events. The base fixture puts 200 x 200 buttons on a canvas; the one derived from it adds a
 * group of four tabs, the last below an inactive child, and records each index the group reports.
 * Tabs change colour through 0.2 s sequences, so a test that clicks a tab plays that time before
 * it checks the final colour or the current tab.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modules/ui/TabButton.h"
#include "modules/ui/ToggleButton.h"
#include "modules/ui/WidgetTestFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::ui::Image;
namespace tween = platform::tween;

// The tests compare image colours with these for equality, so a finished tween has to land on the
// target value itself.
const Color SELECTED{0, 1, 0, 1};
const Color UNSELECTED{0.5f, 0.5f, 0.5f, 1};

// A tab whose image turns green when selected and grey when not, over 0.2 s.
class ColourTab : public TabButton {
 public:
  tween::Sequence SelectInternal() override { return Towards(SELECTED); }
  tween::Sequence UnselectInternal() override { return Towards(UNSELECTED); }

 private:
  // Shared by both directions, so selecting and unselecting last equally long. The Image is looked
  // up when the sequence is built and dereferenced unchecked: the tab's object must already carry
  // one.
  tween::Sequence Towards(const Color& c) {
    tween::Sequence s = tween::NewSequence();
    s.Append(platform::ui::TweenColor(*GetComponent<Image>(), c, 0.2f));
    return s;
  }
};

class ToggleAndTabsTest : public testing::WidgetTest {
 protected:
  // Members are initialised before the constructor body, so the canvas already exists when the
  // event system is made.
  ToggleAndTabsTest() { MakeEventSystem(); }
  // A 200 x 200 button with its bottom-left at (x, y).
  template <class B>
  B& Button(const std::string& name, SceneObject& parent, float x, float y) {
    SceneObject& o = MakeImage(name, parent, x, y, 200, 200);
    B& b = o.AddComponent<B>();
    b._background = o.GetComponent<Image>();
    b._animateOnClick = false;
    return b;
  }
  // Half of the fixed 200 x 200 size is added: a button at (250, 0) is tapped at (350, 100). A
  // change of size in Button needs the same change here.
  static Vec2 Centre(float x, float y) { return {x + 100, y + 100}; }

  SceneObject& canvas = MakeCanvas("Canvas");
};

TEST_F(ToggleAndTabsTest, AToggleFlipsOnAValidClickOnly) {
  ToggleButton& toggle = Button<ToggleButton>("Toggle", canvas, 100, 100);
  SceneObject& onContent = MakeRect("On", toggle.Owner(), 0, 0, 10, 10);
  SceneObject& offContent = MakeRect("Off", toggle.Owner(), 0, 0, 10, 10);
  Image& onBackground = *MakeImage("OnBg", toggle.Owner(), 0, 0, 200, 200).GetComponent<Image>();
  Image& offBackground = *MakeImage("OffBg", toggle.Owner(), 0, 0, 200, 200).GetComponent<Image>();
  toggle._onContent = &onContent;
  toggle._offContent = &offContent;
  toggle._onBackgroundImage = &onBackground;
  toggle._offBackgroundImage = &offBackground;
  std::vector<bool> changes;
  connections.push_back(toggle.OnValueChanged.AddListener([&](bool on) { changes.push_back(on); }));
  toggle.Initialize();
  // Shows the starting state, off, and must not raise OnValueChanged: the list of changes holds a
  // single entry after the first tap.
  toggle.Refresh();
  EXPECT_FALSE(onContent.ActiveSelf());
  EXPECT_TRUE(offContent.ActiveSelf());

  Tap(Centre(100, 100));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(onContent.ActiveSelf());
  EXPECT_FALSE(offContent.ActiveSelf());
  EXPECT_TRUE(onBackground.Owner().ActiveSelf());
  EXPECT_FALSE(offBackground.Owner().ActiveSelf());
  EXPECT_EQ(toggle._background.Get(), &onBackground) << "the feedback tints the shown background";
  EXPECT_THAT(changes, ElementsAre(true));

  // Pressed inside, at (200, 200), and released well beyond the button's top-right corner at (300,
  // 300).
  Down(Centre(100, 100));
  MoveTo({900, 900});  // released outside: no click, no flip
  Up({900, 900});
  EXPECT_TRUE(toggle.IsOn());

  toggle.SetInteractable(false);
  int clicks = 0;
  connections.push_back(toggle.onClick.AddListener([&] { ++clicks; }));
  Tap(Centre(100, 100));
  EXPECT_TRUE(toggle.IsOn()) << "an inert toggle does not flip";
  EXPECT_EQ(clicks, 0);
  // Toggle has no interactable check of its own, unlike OnPointerClick, so it flips the inert
  // switch and adds false to the changes.
  toggle.Toggle();
  EXPECT_FALSE(toggle.IsOn()) << "the host flips it regardless";
  toggle.UpdateSwitch(false);
  EXPECT_THAT(changes, ElementsAre(true, false)) << "UpdateSwitch raises nothing";
  toggle.Dispose();
  // Made interactable again so that the missing flip can only be due to Dispose, not to the inert
  // state.
  toggle.SetInteractable(true);
  Tap(Centre(100, 100));
  EXPECT_FALSE(toggle.IsOn()) << "disposed: the click listener is gone";
}

class TabGroupTest : public ToggleAndTabsTest {
 protected:
  // Tabs stand 250 apart and are 200 wide, which leaves gaps of 50: tab 1 spans x 250 to 450 and
  // tab 2 starts at 500. All four exist before Initialize, so the group can find them there. The
  // listener is added after it, so events starts with what the tests themselves cause.
  TabGroupTest() {
    group = &MakeRect("Tabs", canvas, 0, 0, 1080, 400).AddComponent<TabButtonsGroup>();
    for (int i = 0; i < 3; ++i) tabs.push_back(&Button<ColourTab>("Tab" + std::to_string(i), group->Owner(), 250.0f * i, 0));
    SceneObject& hidden = MakeRect("Hidden", group->Owner(), 0, 0, 10, 10);
    hidden.SetActive(false);
    tabs.push_back(&Button<ColourTab>("Tab3", hidden, 750, 0));
    group->Initialize();
    connections.push_back(group->onTabSelected.AddListener([this](int i) { events.push_back(i); }));
  }
  Color ColourOf(int i) { return tabs[static_cast<size_t>(i)]->GetComponent<Image>()->color; }
  void Click(int i) { Tap(Centre(250.0f * i, 0)); }

  TabButtonsGroup* group = nullptr;
  std::vector<ColourTab*> tabs;
  std::vector<int> events;
};

TEST_F(TabGroupTest, TabsAreFoundAndNumberedAndSelectInstantlyRaisesNothing) {
  ASSERT_EQ(group->TabButtons().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(group->TabButtons()[static_cast<size_t>(i)]->Index(), i);
  EXPECT_EQ(group->TabButtons()[3].Get(), tabs[3]) << "a tab under an inactive child";
  group->SelectInstantly(1);
  EXPECT_EQ(group->CurrentTabButton(), tabs[1]);
  for (int i : {0, 2, 3}) EXPECT_EQ(ColourOf(i), UNSELECTED);
  EXPECT_EQ(ColourOf(1), SELECTED);
  EXPECT_TRUE(tabs[1]->IsSelected());
  // Valid indices end at 3. The selection of tab 1 must survive the call.
  group->SelectInstantly(7);
  EXPECT_EQ(group->CurrentTabButton(), tabs[1]) << "out of range: ignored";
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(TabGroupTest, TheEventComesAtOnceAndTheCurrentTabWhenTheSwitchEnds) {
  group->SelectInstantly(0);
  Click(1);
  EXPECT_THAT(events, ElementsAre(1));
  EXPECT_EQ(group->CurrentTabButton(), tabs[0]) << "still the old tab while switching";
  EXPECT_TRUE(group->IsSwitching());
  Click(2);  // during the switch: lost
  // A second click on the tab that is about to become current must not raise its event again
  // either.
  Click(1);
  Play(0.2f);
  EXPECT_EQ(group->CurrentTabButton(), tabs[1]);
  EXPECT_THAT(events, ElementsAre(1));
  EXPECT_EQ(ColourOf(0), UNSELECTED);
  EXPECT_EQ(ColourOf(1), SELECTED);
  EXPECT_FALSE(tabs[2]->IsSelected());
  Click(1);  // the current tab
  EXPECT_THAT(events, ElementsAre(1));
}

TEST_F(TabGroupTest, AClickBeforeAnySelectionSelectsThatTabAlone) {
  // There was no SelectInstantly, so the group has no current tab to switch away from.
  Click(2);
  EXPECT_THAT(events, ElementsAre(2));
  Play(0.2f);
  EXPECT_EQ(group->CurrentTabButton(), tabs[2]);
  EXPECT_EQ(ColourOf(2), SELECTED);
}

TEST_F(TabGroupTest, ATabDestroyedMidSwitchIsNeverWritten) {
  group->SelectInstantly(0);
  Click(1);
  // One step puts the switch under way before its target is destroyed.
  Step();
  engine.Destroy(tabs[1]->Owner());
  // Longer than the 0.2 s switch, so it has to be over by now. The current tab ends as null and
  // does not fall back to tab 0.
  Play(0.3f);
  EXPECT_FALSE(group->IsSwitching());
  EXPECT_EQ(group->CurrentTabButton(), nullptr) << "the tab that was to become current is gone";
}

}  // namespace
}  // namespace modules::ui
