// The coin shop popup's closing: the "Close" state's length, the close button unbound, and
// calls ignored while hidden or hiding.
#include "game/meta/purchases/PurchaseCoinsMenu.h"

#include <gtest/gtest.h>

#include "game/gameplay/hud/GameplayUI.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

// Builds a hidden popup with a close button and a two-state animator. The tests drive the menu
// directly or by pressing the button, and let time pass with StepSeconds.
class PurchaseCoinsMenuTest : public platform::testing::EngineTest {
 protected:
  PurchaseCoinsMenuTest() : popup(Make("PurchaseCoinsMenu")) {
    close = &Make("Close", &popup).AddComponent<platform::ui::Button>();
    platform::Animator& animator = popup.AddComponent<platform::Animator>();
    platform::AnimatorController controller;
    // The 0.5 seconds of "Close" decide the waits below: after 0.45 the popup must still be
    // active, after 0.55 it must be gone.
    controller.states = {{.name = "Idle", .length = 1, .loop = true}, {.name = "Close", .length = 0.5f}};
    animator.SetController(std::move(controller));
    menu = &popup.AddComponent<PurchaseCoinsMenu>();
    menu->_closeButton.Reset(close);
    menu->_animator.Reset(&animator);
    // Inactive from the start, so the first Hide in a test meets a hidden menu.
    popup.SetActive(false);
    Step(1, 0);
  }
  // The flag is static and outlives the fixture, so it is reset even when a test stops at a failed
  // assertion.
  ~PurchaseCoinsMenuTest() override { GameplayUI::IgnoreButtonCallbaks = false; }

  platform::SceneObject& popup;
  platform::ui::Button* close = nullptr;
  PurchaseCoinsMenu* menu = nullptr;
  int finished = 0;
};

TEST_F(PurchaseCoinsMenuTest, HideClosesAfterTheCloseStateAndThenRunsItsCallbackOnce) {
  menu->Hide([this] { ++finished; });  // not visible: nothing, never a callback
  menu->Show();
  ASSERT_TRUE(menu->IsVisible());
  EXPECT_TRUE(popup.ActiveSelf());

  menu->Hide([this] { ++finished; });
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(menu->IsHiding());
  // Adds 10 and not 1, so the final count tells which callback ran: 1 is the first Hide alone, 11
  // would be both.
  menu->Hide([this] { finished += 10; });  // hiding: ignored
  menu->Show();                            // hiding: ignored
  EXPECT_FALSE(menu->IsVisible());
  StepSeconds(0.45f, 0.05f);
  EXPECT_TRUE(popup.ActiveSelf());
  // Still 0 here also proves that the Hide made before Show dropped its callback.
  EXPECT_EQ(finished, 0);
  StepSeconds(0.1f, 0.05f);
  EXPECT_FALSE(popup.ActiveSelf());
  EXPECT_FALSE(menu->IsHiding());
  EXPECT_EQ(finished, 1);
  // Well past the end of the state, to catch a callback that runs again.
  StepSeconds(1, 0.05f);
  EXPECT_EQ(finished, 1);
}

TEST_F(PurchaseCoinsMenuTest, TheCloseButtonHidesUnlessAPurchaseRuns) {
  menu->Show();
  GameplayUI::IgnoreButtonCallbaks = true;
  // The press reaches the menu's handler, which has to leave the popup visible while the flag is
  // set.
  close->Press();
  EXPECT_TRUE(menu->IsVisible());
  GameplayUI::IgnoreButtonCallbaks = false;
  close->Press();
  EXPECT_TRUE(menu->IsHiding());
  // 0.6 seconds outlast the 0.5 of the state, so the popup is closed before it is shown again.
  StepSeconds(0.6f, 0.05f);
  ASSERT_FALSE(popup.ActiveSelf());

  // Shown again, it binds once more; the old binding is gone.
  menu->Show();
  close->Press();
  EXPECT_TRUE(menu->IsHiding());
  // The close under way was started by the button without a callback. This one is ignored and not
  // attached to it, so the count stays 0.
  menu->Hide([this] { ++finished; });  // already hiding
  StepSeconds(0.6f, 0.05f);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(popup.ActiveSelf());
}

}  // namespace
}  // namespace game
