// The lose panel's pieces: the widget that shows one item a loss forfeits, and the retry
// panel with its two boosters.
#include <gtest/gtest.h>

#include "game/gameplay/hud/LosableItemWidget.h"
#include "game/gameplay/hud/RetryMenu.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

class EndOfLevelWidgets : public platform::testing::EngineTest {};

TEST_F(EndOfLevelWidgets, ALosableItemShowsItsIconAndAPlainAmount) {
  platform::SceneObject& row = Make("row");
  LosableItemWidget& widget = row.AddComponent<LosableItemWidget>();
  widget._image.Reset(&Make("icon", &row).AddComponent<platform::ui::Image>());
  widget._amountLabel.Reset(&Make("amount", &row).AddComponent<platform::ui::Text>());
  widget.SetData("coin", 12500);
  EXPECT_EQ(widget._image->sprite, "coin");
  EXPECT_EQ(widget._amountLabel->GetText(), "12500");
  // Without its parts it shows nothing and does not fail.
  EXPECT_NO_THROW(Make("bare").AddComponent<LosableItemWidget>().SetData("coin", 1));
}

TEST_F(EndOfLevelWidgets, TheRetryPanelHoldsTwoBoostersAndBindsItsButtonOnce) {
  platform::SceneObject& panel = Make("retry");
  RetryMenu& menu = panel.AddComponent<RetryMenu>();
  menu._booster1.Reset(&Make("booster1", &panel).AddComponent<SingleBoosterWidget>());
  menu._booster2.Reset(&Make("booster2", &panel).AddComponent<SingleBoosterWidget>());
  platform::ui::Button& button = Make("button", &panel).AddComponent<platform::ui::Button>();
  menu._retryButton.Reset(&button);
  const size_t before = button.onClick.ListenerCount();
  menu.Initialize();
  menu.Initialize();
  EXPECT_EQ(button.onClick.ListenerCount(), before + 1);
  EXPECT_NO_THROW(button.onClick.Invoke());
  EXPECT_NE(menu._booster1.Get(), menu._booster2.Get());
}

}  // namespace
}  // namespace game
