// The menu's win-streak information popup: shown, closed by its button through the
// "Close" state for the close clip's length, and never shown again while it closes.
#include "game/meta/winstreak/WinStreakInfoMenu.h"

#include <gtest/gtest.h>

#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

class WinStreakInfoMenuTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootMenu();
    platform::SceneObject* o = engine.Find("Menu/Canvas")->FindChild("WinStreakInfo");  // starts hidden
    ASSERT_NE(o, nullptr);
    popup = o->GetComponent<WinStreakInfoMenu>();
    ASSERT_NE(popup, nullptr);
  }
  void ClickClose() { popup->_closeButton->onClick.Invoke(); }
  WinStreakInfoMenu* popup = nullptr;
};

TEST_F(WinStreakInfoMenuTest, ShowsThenClosesThroughItsCloseStateAndIgnoresAShowWhileClosing) {
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  EXPECT_FALSE(popup->IsInitialized());
  popup->Show();
  EXPECT_TRUE(popup->Owner().ActiveSelf());
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(popup->IsInitialized());
  popup->Show();  // already visible: one subscription to the button

  const float closing = popup->_closeClip.length;
  ASSERT_GT(closing, 0);
  ClickClose();
  EXPECT_TRUE(popup->IsHiding());
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_TRUE(popup->_animator->IsInState("Close"));
  popup->Show();  // ignored while hiding
  EXPECT_FALSE(popup->IsVisible());
  StepSeconds(closing - 0.05f);
  EXPECT_TRUE(popup->Owner().ActiveSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  EXPECT_FALSE(popup->IsHiding());

  // Shown again, then closed by the button once more; a click after that does nothing.
  popup->Show();
  EXPECT_TRUE(popup->IsVisible());
  ClickClose();
  EXPECT_TRUE(popup->IsHiding());
  StepSeconds(closing + 0.05f);
  ClickClose();
  EXPECT_FALSE(popup->IsHiding());
  EXPECT_FALSE(popup->Owner().ActiveSelf());
}

TEST_F(WinStreakInfoMenuTest, HideCallsBackOnceWhenClosedAndNeverWhenNotVisible) {
  int finished = 0;
  popup->Hide([&] { ++finished; });
  StepSeconds(1);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(popup->IsHiding());

  popup->Show();
  popup->Hide([&] { ++finished; });
  popup->Hide([&] { ++finished; });  // already hiding
  StepSeconds(popup->_closeClip.length - 0.05f);
  EXPECT_EQ(finished, 0);
  StepSeconds(0.1f);
  EXPECT_EQ(finished, 1);
  StepSeconds(1);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game
