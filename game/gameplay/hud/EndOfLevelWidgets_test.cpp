// The lose panel's pieces: what a loss forfeits of the win streak, the widget that shows
// one such item, and the retry panel with its two boosters.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "game/core/ILevelStartRewards.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/hud/LosableItemWidget.h"
#include "game/gameplay/hud/RetryMenu.h"
#include "game/gameplay/hud/SingleBoosterWidget.h"
#include "platform/engine/Instance.h"
#include "platform/engine/Template.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using Items = std::vector<std::pair<std::string, int>>;
using Templates = std::vector<std::shared_ptr<const platform::Template>>;

// Takes the place of the streak system: it registers itself as the ILevelStartRewards instance
// when created and withdraws when destroyed, so the HUD finds it without wiring. A test fills the
// list before asking.
class FakeStreakRewards : public platform::Component, public ILevelStartRewards {
 public:
  Templates lost;
  // Completes at once within the call. The callback must not be empty, since calling an empty
  // std::function throws.
  void SpawnRewards(std::function<void()> onComplete) override { onComplete(); }
  Templates GetWinStreakRewardsLostByLevelFailed() const override { return lost; }

 protected:
  void OnCreated() override { platform::Instance<ILevelStartRewards>::Serve(*this); }
  void OnDestroyed() override { platform::Instance<ILevelStartRewards>::Release(*this); }
};

// Wraps the text as a template in memory, so no asset has to exist. Malformed JSON throws in the
// parser and fails the test.
std::shared_ptr<const platform::Template> Reward(const std::string& json) {
  return std::make_shared<platform::Template>("Rewards/Test",
                                              std::make_shared<const platform::serial::Json>(nlohmann::ordered_json::parse(json)));
}
// The controller comes second, after a MeshRenderer, so a lookup has to go past the first
// component. The id is pasted in unescaped and must not contain quotes or backslashes.
std::shared_ptr<const platform::Template> Fixture(const std::string& id) {
  return Reward(R"({"object": {"name": "F", "components": [{"type": "MeshRenderer", "settings": {}},
                   {"type": "FixtureController", "settings": {"id": ")" + id + R"("}}]}})");
}

class EndOfLevelWidgets : public platform::testing::EngineTest {};

TEST_F(EndOfLevelWidgets, StreakRewardsLostAreCountedByTheirFixtureIdInUpperCase) {
  GameplayUI& hud = Make("hud").AddComponent<GameplayUI>();
  EXPECT_EQ(hud.GetWinStreakRewardsThatWillBeLost(), Items{});  // no streak system in the scene
  FakeStreakRewards& streak = Make("streak").AddComponent<FakeStreakRewards>();
  // Bench, bench and BENCH fold into one entry of 3, while Lamp_2b stays apart from lamp. The
  // object without components, the empty object list and the null template add nothing.
  streak.lost = {Fixture("Bench"), Reward(R"({"object": {"name": "Plain"}})"), Fixture("lamp"), nullptr,
                 Fixture("bench"), Reward(R"({"objects": []})"), Fixture("Lamp_2b"), Fixture("BENCH")};
  EXPECT_EQ(hud.GetWinStreakRewardsThatWillBeLost(), (Items{{"BENCH", 3}, {"LAMP", 1}, {"LAMP_2B", 1}}));
}

TEST_F(EndOfLevelWidgets, ALosableItemShowsItsIconAndAPlainAmount) {
  platform::SceneObject& row = Make("row");
  LosableItemWidget& widget = row.AddComponent<LosableItemWidget>();
  widget._image.Reset(&Make("icon", &row).AddComponent<platform::ui::Image>());
  widget._amountLabel.Reset(&Make("amount", &row).AddComponent<platform::ui::Text>());
  // The amount must appear without a group separator, whatever the culture would put into 12500.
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
  // Counted first, so that listeners the button already has do not matter: two Initialize calls
  // must add exactly one.
  const size_t before = button.onClick.ListenerCount();
  menu.Initialize();
  menu.Initialize();
  EXPECT_EQ(button.onClick.ListenerCount(), before + 1);
  // The test creates no GameplayUI, so a press must also be harmless without a HUD.
  EXPECT_NO_THROW(button.onClick.Invoke());
  EXPECT_NE(menu._booster1.Get(), menu._booster2.Get());
}

}  // namespace
}  // namespace game
