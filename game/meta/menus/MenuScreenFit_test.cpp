// The menu scene as content holds it, on the phones and the tablet it is laid out for:
// every button of the menu and every popup of its canvas stays inside the safe area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PlayerModel.h"
#include "game/testing/GameTestFixture.h"
#include "game/testing/ScreenFit.h"
#include "platform/di/Context.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

class MenuScreenFitTest : public testing::GameTest {
 protected:
  void TearDown() override {
    platform::Screen::ResetToDefaults();
    if (platform::di::ProjectContext::Exists()) platform::di::ProjectContext::Reset();
  }
  void CollectButtons(platform::SceneObject& root, std::vector<platform::SceneObject*>& out) {
    if (!root.ActiveInHierarchy()) return;
    if (root.GetComponent<platform::ui::Button>()) out.push_back(&root);
    for (int i = 0; i < root.GetTransform().ChildCount(); ++i) CollectButtons(root.GetTransform().GetChild(i)->Owner(), out);
  }
};

TEST_F(MenuScreenFitTest, EveryButtonAndPopupOfTheMenuStaysInsideTheSafeArea) {
  for (const testing::ScreenSize size : testing::SCREEN_SIZES) {
    const std::string name = size.Name();
    SCOPED_TRACE(name);
    size.Use();
    PlayerModel record;
    record.CurrentLevel = 2;  // a returning player stays in the menu
    record.Save();
    BootMenu();
    StepSeconds(3);
    platform::SceneObject* canvas = engine.Find("Menu")->FindChild("Canvas");
    ASSERT_NE(canvas, nullptr);

    std::vector<platform::SceneObject*> buttons;
    CollectButtons(*canvas, buttons);
    EXPECT_GE(buttons.size(), 6u);
    for (platform::SceneObject* button : buttons) testing::ExpectInsideSafeArea(*button, name);
    // Nor do two of them overlap: a narrow canvas squeezes a row, it does not stack it.
    for (size_t a = 0; a < buttons.size(); ++a)
      for (size_t b = a + 1; b < buttons.size(); ++b) {
        platform::Vec2 lowA, highA, lowB, highB;
        testing::ScreenBox(*buttons[a], lowA, highA);
        testing::ScreenBox(*buttons[b], lowB, highB);
        const bool apart = highA.x <= lowB.x + 0.5f || highB.x <= lowA.x + 0.5f || highA.y <= lowB.y + 0.5f ||
                           highB.y <= lowA.y + 0.5f;
        EXPECT_TRUE(apart) << buttons[a]->Name() << " overlaps " << buttons[b]->Name() << " at " << name;
      }

    // Each popup as it opens: switched on, its adapters and animations run.
    int popups = 0;
    for (int i = 0; i < canvas->GetTransform().ChildCount(); ++i) {
      platform::SceneObject& child = canvas->GetTransform().GetChild(i)->Owner();
      if (child.ActiveSelf()) continue;
      SCOPED_TRACE(child.Name());
      ++popups;
      child.SetActive(true);
      StepSeconds(1);
      testing::ExpectInsideSafeArea(child, name);
      child.SetActive(false);
      Step();
    }
    EXPECT_GE(popups, 3);
  }
}

}  // namespace
}  // namespace game
