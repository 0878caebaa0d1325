#pragma once
// The main menu's view of the express railway, on the railway's own object: the locked
// notice or the season's icon, the step's prize and subtitle, the items counted on a bar
// that eases to its fill, and the time left. A reached step's reward is shown from the
// prize icon; coins it shows were credited with the step, so their flight adds nothing.
#include <string_view>

#include "game/meta/expressrailway/ExpressRailwaySystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace game {

class ICoinsDisplay;

class ExpressRailwayMainMenu : public platform::Component, public IExpressRailwayListener {
 public:
  static constexpr float EASE_RATE = 15;  // per second

  platform::Ref<platform::ui::RectTransform> _progressBar;  // its maximum anchor's x is the fill
  platform::Ref<platform::ui::Image> _prizeIcon;
  platform::Ref<platform::ui::Image> _currentSeasonIcon;
  platform::Ref<platform::ui::Text> _textProgress;
  platform::Ref<platform::ui::Text> _timeToRenew;
  platform::Ref<platform::ui::Text> _subtitle;
  platform::Ref<platform::ui::Text> _lockedLabel;
  platform::Ref<ICoinsDisplay> _mainMenu;
  platform::Ref<platform::SceneObject> _lockedContent;
  platform::Ref<platform::SceneObject> _unlockedContent;
  float _targetProgress = 0;
  bool _upgradingLevel = false;  // filling up to 1 before it empties

  float Fill() const;

  void OnExpressProgressChanged(int level, float progress, int current, int req) override;
  void OnSeasonInfo(const ExpressRailwayElement& newElement) override;
  void OnExpressLevelChanged(int level, const ExpressRailwayLevel& reward) override;
  void OnExpressReward(const ExpressRewardAsset& reward) override;
  void OnExpressTimeLeft(std::string_view time) override;
  void OnExpressProgressChangedInmediate(int level, float progress, int current, int req) override;
  void OnShowLocked(int level) override;
  void OnShowUnlocked() override;
  platform::Routine ShowCoins(platform::Transform* source, int coins) override;

  static void Describe(platform::serial::Fields<ExpressRailwayMainMenu>& f);

 protected:
  void OnFrame() override;

 private:
  void SetFill(float fill);
  void ShowCount(int current, int req);

  int _coinsInFlight = 0;
};

}  // namespace game
