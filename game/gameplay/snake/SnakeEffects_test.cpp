// What the player sees around the snake in the real level: the level label counting up
// over a growing snake with the "+N" popup, the "snake_no" icon over a snake too small to
// eat, and the splashes of lost segments.
#include <gtest/gtest.h>

#include "game/gameplay/services/FleeIconService.h"
#include "game/gameplay/services/SplashSpritesService.h"
#include "game/gameplay/services/WorldSpaceUiPopupService.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeView.h"
#include "game/testing/LevelTestFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Looks the player's components up again on each call instead of caching them, so a test reads the
// state the last Step left behind.
class SnakeEffectsTest : public testing::QuietLevelTest {
 protected:
  SnakeView& View() { return *Player().Owner().GetComponent<SnakeView>(); }
  SnakeLevelSystem& Levels() { return *Player().Owner().GetComponent<SnakeLevelSystem>(); }
  const std::string& Label() { return View()._levelLabel->GetText(); }
  // Counts the items of type T that are playing right now beneath the named root object. Idle
  // items and items under other roots are left out, and the root must exist because the result of
  // Find is dereferenced.
  template <class T>
  int Playing(const char* root) {
    int n = 0;
    for (T* item : engine.FindObjectsOfType<T>())
      if (item->IsPlaying() && item->GetTransform().IsChildOf(engine.Find(root)->GetTransform())) ++n;
    return n;
  }
};

TEST_F(SnakeEffectsTest, TheLabelCountsUpOverAGrowingSnakeWithAPopupOfTheGain) {
  ASSERT_TRUE(View()._levelLabel);
  ASSERT_TRUE(View()._levelLabelProgress);
  const int start = Levels().CurrentLevel();
  EXPECT_EQ(Label(), "Lv." + std::to_string(start));
  EXPECT_EQ(View()._levelLabelProgress->GetText(), Label());
  EXPECT_FLOAT_EQ(View()._levelLabelMask->padding.w, View().LevelMaskTopPadding());

  Levels().LevelUp(30);
  EXPECT_EQ(Playing<WorldSpaceUiPopupItem>("HUD"), 1);
  bool sawPopupText = false;
  // Idle popups may still hold an older text, so only a playing one is compared. The count of one
  // checked just above means a second playing popup cannot overwrite the answer.
  for (auto* popup : engine.FindObjectsOfType<WorldSpaceUiPopupItem>())
    if (popup->IsPlaying()) sawPopupText = popup->GetComponentInChildren<platform::ui::Text>(true)->GetText() == "+30";
  EXPECT_TRUE(sawPopupText);

  // One by one after the first half second, never skipping a number.
  int shown = start;
  // The frame limit makes a stalled label fail the final check instead of looping forever.
  for (int frame = 0; frame < 600 && shown < start + 30; ++frame) {
    Step();
    // Drops the three characters of "Lv.", so "Lv.31" reads as 31.
    const int now = std::stoi(Label().substr(3));
    // The same number may stay up for several frames, but a rise of two between neighbouring
    // frames fails.
    ASSERT_LE(now - shown, 1) << "jumped from " << shown << " to " << now;
    shown = now;
  }
  EXPECT_EQ(shown, start + 30);
  Step(120);
  EXPECT_EQ(Playing<WorldSpaceUiPopupItem>("HUD"), 0);
}

TEST_F(SnakeEffectsTest, ASnakeTooSmallToEatShowsTheNoIconOverItsHeadUntilThePenaltyEnds) {
  Player().TriggerLevelRestrictionPenalty(1.0f);
  // The pointer is kept because the controller reports no target once the penalty is over, while
  // the icon lookup at the end still needs the head.
  platform::Transform* head = Player().LevelRestrictionIconTarget();
  ASSERT_NE(head, nullptr);
  FleeIcon* icon = FleeIconService::Instance()->IconOf(head);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetComponentInChildren<platform::ui::Image>(true)->sprite, "icon_snake_no");
  Step(30);
  EXPECT_NE(FleeIconService::Instance()->IconOf(head), nullptr);
  // At 60 frames a second the first check falls half a second into the one-second penalty, and
  // this brings the total to 70 frames, just past its end.
  Step(40);
  EXPECT_EQ(FleeIconService::Instance()->IconOf(head), nullptr);
  EXPECT_EQ(Player().LevelRestrictionIconTarget(), nullptr);
}

TEST_F(SnakeEffectsTest, LostSegmentsSplashOnTheGround) {
  ASSERT_GE(Player().View()->Segments().size(), 3u);  // two body segments and the tail
  // Splashes may already be playing, so the two new ones are measured against this count; a second
  // later all of them must have finished.
  const int before = Playing<SplashSpriteElement>("Splashes");
  Player().RemoveLastSegments(2);
  EXPECT_EQ(Playing<SplashSpriteElement>("Splashes"), before + 2);
  Step(60);
  EXPECT_EQ(Playing<SplashSpriteElement>("Splashes"), 0);
}

}  // namespace
}  // namespace game
