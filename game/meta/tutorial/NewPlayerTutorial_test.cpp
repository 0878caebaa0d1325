// A new player's first two levels with the authored tutorials of the shell, tapped
// through with real pointer events.
#include <gtest/gtest.h>

#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/meta/tutorial/TutorialOverlays.h"
#include "game/meta/tutorial/TutorialSystem.h"
#include "game/testing/GameTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

class NewPlayerTutorialTest : public testing::GameTest {
 protected:
  TutorialDialog& Dialog() { return *TutorialDialogSystem::Instance()->GetDialog("TutorialDialog"); }
  TutorialController& Tutorial(const std::string& name) {
    for (TutorialController* t : engine.FindObjectsOfType<TutorialController>(true))
      if (t->Owner().Name() == name) return *t;
    throw std::runtime_error("no tutorial " + name);
  }
  bool DialogShows(const std::string& key) {
    return RunUntil([&] { return Dialog().IsShown() && Dialog().FullText() == Text(key); }, 10);
  }
  static std::string Text(const std::string& key) { return platform::Localization::Shared().GetText(key, "TUTO"); }
  // Taps the middle of the dialog's box, as a finger would.
  void TapDialog() {
    auto& box = static_cast<platform::ui::RectTransform&>(Dialog()._container->Owner().GetTransform());
    platform::Vec3 corners[4];
    box.GetWorldCorners(corners);
    const platform::Vec2 p = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    auto& input = platform::InputSystem::Of(engine);
    input.InjectPointer({0, platform::PointerPhase::Down, p});
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, p});
    Step();
  }
  // While it types, a tap shows the whole text; then a tap closes the dialog (the next
  // step may show it again at once with its own text).
  void CloseDialog() {
    const std::string text = Dialog().FullText();
    SCOPED_TRACE(text);
    if (Dialog().IsTyping()) {
      TapDialog();
      ASSERT_TRUE(Dialog().IsShown());
      EXPECT_EQ(Dialog()._text->VisibleText(), text);
    }
    TapDialog();
    EXPECT_TRUE(!Dialog().IsShown() || Dialog().FullText() != text);
  }
};

TEST_F(NewPlayerTutorialTest, LevelOneTalksWithoutStoppingTheSnakeThenLevelTwoStopsItForItsLessons) {
  BootMenu();
  PlayToRunning();
  TutorialController& first = Tutorial("Level1");
  ASSERT_EQ(TutorialSystem::Instance()->TutorialCount(), 2u);
  ASSERT_TRUE(DialogShows("TUTO_MOVE"));
  EXPECT_TRUE(first.Showing());
  EXPECT_FALSE(Run()->Player()->Stopped());  // a scripted run keeps steering through it
  CloseDialog();
  ASSERT_TRUE(DialogShows("TUTO_EAT"));
  CloseDialog();
  Step(2);
  EXPECT_TRUE(first.IsCompleted());

  CollectAllObjectives();
  ASSERT_TRUE(RunUntil([&] { return Run()->UI()->IsWinMenuShown(); }, 5));
  Run()->UI()->OnWinMenuContinue();
  ASSERT_TRUE(RunUntil([&] { return engine.GetScene("Snake - Menu") != nullptr && !LoadingScreen::Instance()->IsShown(); }, 5));
  EXPECT_FALSE(Tutorial("Level2").Showing());  // only in level 2 itself

  PlayToRunning();
  TutorialController& second = Tutorial("Level2");
  ASSERT_TRUE(DialogShows("TUTO_GROW"));
  EXPECT_TRUE(Run()->Player()->Stopped());
  CloseDialog();
  ASSERT_TRUE(DialogShows("TUTO_TIMER"));
  EXPECT_TRUE(TutorialHighlight::Instance()->IsShown());  // over the countdown
  EXPECT_TRUE(Run()->Player()->Stopped());
  CloseDialog();
  Step(3);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(TutorialHighlight::Instance()->IsShown());
  EXPECT_FALSE(Run()->Player()->Stopped());
}

}  // namespace
}  // namespace game
