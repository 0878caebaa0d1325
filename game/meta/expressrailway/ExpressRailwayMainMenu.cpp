/*
 * Turns the railway's events into texts, icons and a moving bar. The listener calls write the
 * labels at once but mostly leave the bar to OnFrame, handing it a target through _targetProgress
 * and _upgradingLevel. The current fill is kept in the bar's anchor alone and read back each
 * frame. Rewards run as routines on this component, and ShowCoins refreshes the menu's coin count
 * when its icons have landed. A widget that isn't set is skipped.
 */
#include "game/meta/expressrailway/ExpressRailwayMainMenu.h"

#include <algorithm>
#include <string>

#include "game/core/ICoinsDisplay.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/hud/FlyCoins.h"
#include "game/gameplay/hud/RectTransformRegistry.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace ui = platform::ui;

void ExpressRailwayMainMenu::Describe(platform::serial::Fields<ExpressRailwayMainMenu>& f) {
  f("_progressBar", &ExpressRailwayMainMenu::_progressBar);
  f("_prizeIcon", &ExpressRailwayMainMenu::_prizeIcon);
  f("_currentSeasonIcon", &ExpressRailwayMainMenu::_currentSeasonIcon);
  f("_textProgress", &ExpressRailwayMainMenu::_textProgress);
  f("_timeToRenew", &ExpressRailwayMainMenu::_timeToRenew);
  f("_subtitle", &ExpressRailwayMainMenu::_subtitle);
  f("_lockedLabel", &ExpressRailwayMainMenu::_lockedLabel);
  f("_mainMenu", &ExpressRailwayMainMenu::_mainMenu);
  f("_lockedContent", &ExpressRailwayMainMenu::_lockedContent);
  f("_unlockedContent", &ExpressRailwayMainMenu::_unlockedContent);
}

float ExpressRailwayMainMenu::Fill() const {
  const ui::RectTransform* bar = _progressBar.Get();
  // With no bar the fill reads as 0, and SetFill does nothing.
  return bar ? bar->AnchorMax().x : 0;
}

void ExpressRailwayMainMenu::SetFill(float fill) {
  if (ui::RectTransform* bar = _progressBar.Get()) bar->SetAnchorMax({fill, 1});
}

void ExpressRailwayMainMenu::ShowCount(int current, int req) {
  if (ui::Text* label = _textProgress.Get()) label->SetText(std::to_string(current) + "/" + std::to_string(req));
}

void ExpressRailwayMainMenu::OnShowLocked(int level) {
  if (platform::SceneObject* o = _unlockedContent.Get()) o->SetActive(false);
  if (platform::SceneObject* o = _lockedContent.Get()) o->SetActive(true);
  if (ui::Text* label = _lockedLabel.Get())
    label->SetText(platform::Localization::Format(
        platform::Localization::Shared().TextView("UI_UNLOCKS_AT_LEVEL_SIMPLE", "UI"), level));
}

void ExpressRailwayMainMenu::OnShowUnlocked() {
  if (platform::SceneObject* o = _unlockedContent.Get()) o->SetActive(true);
  if (platform::SceneObject* o = _lockedContent.Get()) o->SetActive(false);
}

void ExpressRailwayMainMenu::OnSeasonInfo(const ExpressRailwayElement& element) {
  if (ui::Image* icon = _currentSeasonIcon.Get()) icon->sprite = element.Icon;
}

void ExpressRailwayMainMenu::OnExpressLevelChanged(int, const ExpressRailwayLevel& step) {
  // A step without a reward leaves the former prize icon in place.
  if (ui::Image* icon = _prizeIcon.Get())
    if (const ExpressRewardAsset* reward = step.Reward.Get()) icon->sprite = reward->Icon;
  if (ui::Text* label = _subtitle.Get()) label->SetText(step.subtitle);
}

void ExpressRailwayMainMenu::OnExpressProgressChanged(int, float progress, int current, int req) {
  float target = progress;
  // Progress that went down was a step reached: fill up, then empty.
  if (_targetProgress < Fill()) {
    _upgradingLevel = true;
    target = 1;
  }
  _targetProgress = target;
  ShowCount(current, req);
}

void ExpressRailwayMainMenu::OnExpressProgressChangedInmediate(int, float progress, int current, int req) {
  // Bar and target are set to the same value, so OnFrame finds nothing to ease and the bar jumps.
  SetFill(progress);
  _targetProgress = progress;
  ShowCount(current, req);
}

void ExpressRailwayMainMenu::OnExpressTimeLeft(std::string_view time) {
  if (ui::Text* label = _timeToRenew.Get()) label->SetText(time);
}

void ExpressRailwayMainMenu::OnExpressReward(const ExpressRewardAsset& reward) {
  ui::Image* icon = _prizeIcon.Get();
  // The flight starts at the prize icon, or at this object when no icon is set.
  StartRoutine(reward.Controller().Give(icon ? &icon->GetTransform() : &GetTransform(), this));
}

platform::Routine ExpressRailwayMainMenu::ShowCoins(platform::Transform* source, int coins) {
  // Held as a Ref because the source may be destroyed during the waits below; later batches then
  // fly nothing.
  const platform::Ref<platform::Transform> origin(source);
  ui::RectTransform* target = nullptr;
  if (RectTransformRegistry* registry = RectTransformRegistry::Instance())
    target = registry->GetRectTransform(FlyCoins::TARGET_ID);
  // The fallback is replaced only when the collectable system exists, knows the coin and has a
  // sprite name for it.
  std::string sprite = FlyCoins::FALLBACK_COIN_SPRITE;
  if (CollectableSystem* collectables = CollectableSystem::Instance())
    if (const CollectableModel* coin = collectables->GetById(VondleGameConstants::ELEMENT_COIN))
      if (!coin->_sprite.empty()) sprite = coin->_sprite;
  // The landing callback may outlive this view, so it captures a Ref and checks it instead of
  // capturing this.
  const platform::Ref<ExpressRailwayMainMenu> self(this);
  // The icons fly in the coin flier's batches; nothing is credited when they land.
  for (int left = coins; left > 0; left -= FlyCoins::CoinBatch(left)) {
    if (UIElementMover* mover = UIElementMover::Instance(); mover && target && origin) {
      // Counted before the spawn, so a callback that came at once would still find its icon in the
      // count. One icon stands for CoinBatch(left) coins: the loop counts coins, this field icons.
      ++_coinsInFlight;
      mover->SpawnSprite(sprite, origin.Get(), target, [self] {
        if (ExpressRailwayMainMenu* view = self.Get()) --view->_coinsInFlight;
      });
    }
    // The pause follows each batch, flown or not, so three batches take 0.3 s even without a
    // mover.
    co_await platform::WaitSeconds(0.1f);
  }
  while (_coinsInFlight > 0) co_await platform::WaitNextFrame();
  // The count is shared by all runs of ShowCoins, so one that overlaps another also waits for the
  // other's icons before it updates the menu.
  if (ICoinsDisplay* menu = _mainMenu.Get()) menu->UpdateCoins();
}

void ExpressRailwayMainMenu::OnFrame() {
  const float fill = Fill();
  // The share of the remaining gap closed this frame: at 60 frames a second 15 / 60 = 0.25.
  // Without the clamp a frame longer than 1/15 s would overshoot the target.
  const float step = std::clamp(platform::Time::DeltaTime() * EASE_RATE, 0.0f, 1.0f);
  const float eased = fill + (_targetProgress - fill) * step;
  // Easing closes only part of the gap on an ordinary frame and would creep towards 1, so 0.99
  // counts as full; the bar then drops to 0 in one go, without easing.
  if (_upgradingLevel && eased > 0.99f) {
    _upgradingLevel = false;
    _targetProgress = 0;
    SetFill(0);
  } else if (eased != fill) {
    // Written only on a change, so a bar at rest isn't touched each frame.
    SetFill(eased);
  }
}

}  // namespace game
