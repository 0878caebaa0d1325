/*
 * Turns the streak system's callbacks into what the player sees and gains: container, labels and
 * bar, a speed boost, and coins when a combo ends. Window updates store the animal count that the
 * end of a combo later pays out. The coins take time to fly, so a streak can begin before they
 * land; the ongoing flag tells the payout's callback whether it may still hide the container.
 */
#include "game/gameplay/hud/StreakSystemToUI.h"

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/hud/FlyCoins.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void StreakSystemToUI::Describe(platform::serial::Fields<StreakSystemToUI>& f) {
  f("_container", &StreakSystemToUI::_container);
  f("_cointsOrigin", &StreakSystemToUI::_cointsOrigin);
  f("_lblCombo", &StreakSystemToUI::_lblCombo);
  f("_lblStreak", &StreakSystemToUI::_lblStreak);
  f("_streakTimeProgress", &StreakSystemToUI::_streakTimeProgress);
  f("_streakTitle", &StreakSystemToUI::_streakTitle);
}

void StreakSystemToUI::OnStart() {
  SetContainer(false);
  _streakOngoing = false;
}

void StreakSystemToUI::SetContainer(bool shown) {
  if (platform::SceneObject* c = _container.Get()) c->SetActive(shown);
}

// The slider is set without raising its change event, so moving the bar from here triggers no
// listeners.
void StreakSystemToUI::SetProgress(float value) {
  if (platform::ui::Slider* s = _streakTimeProgress.Get()) s->SetValueWithoutNotify(value);
}

// Does nothing when there is no current level run or the run has no player.
void StreakSystemToUI::Boost(float seconds) {
  ILevelRun* run = ILevelRun::Current();
  if (IPlayerController* player = run ? run->Player() : nullptr) player->ActivateSpeedBoost(SPEED_BOOST_MULTIPLIER, seconds);
}

void StreakSystemToUI::OnComboActivated(int, int) {
  if (platform::ui::Text* l = _lblCombo.Get()) l->Owner().SetActive(true);
  if (platform::ui::Text* l = _lblStreak.Get()) l->Owner().SetActive(false);
  SetContainer(true);
}

void StreakSystemToUI::OnStreakWindowUpdated(int totalAnimals, int thresholdAnimals) {
  if (platform::ui::Text* l = _lblCombo.Get()) {
    _comboText.assign("Combo x");
    _comboText.append(std::to_string(totalAnimals));
    _comboText.push_back('!');
    // The text is set only when it differs, so repeated updates with the same count leave the
    // label alone.
    if (l->GetText() != _comboText) l->SetText(_comboText);
  }
  _currentComboCount = totalAnimals;
  // The cast keeps the fraction: 4 animals of 10 fill 0.4 of the bar, where integer division would
  // give 0. A threshold of 0 or less empties the bar instead of dividing by it.
  SetProgress(thresholdAnimals > 0 ? static_cast<float>(totalAnimals) / static_cast<float>(thresholdAnimals) : 0.0f);
}

void StreakSystemToUI::OnComboDeactivated() {
  const int coins = _currentComboCount;
  FlyCoins* flyCoins = FlyCoins::Instance();
  // The callback may run after this view is gone, so it holds a Ref and checks it rather than
  // capturing the bare pointer.
  platform::Ref<StreakSystemToUI> self(this);
  auto done = [self] {
    // A streak that began while the coins were flying uses the same container, which then stays up
    // until the streak ends.
    if (StreakSystemToUI* view = self.Get(); view && !view->_streakOngoing) view->SetContainer(false);
  };
  // With nothing to pay or nobody to fly it, the callback runs at once so that the container does
  // not stay open.
  if (!flyCoins || coins <= 0) {
    done();
    return;
  }
  StartRoutine(flyCoins->GiveCoins(_cointsOrigin.Get(), coins, done));
}

void StreakSystemToUI::OnStreakActivated(int, float remainingSeconds, float) {
  SetContainer(true);
  // From here a payout still in flight no longer hides the container.
  _streakOngoing = true;
  if (platform::ui::Text* l = _lblCombo.Get()) l->Owner().SetActive(false);
  if (platform::ui::Text* l = _lblStreak.Get()) l->Owner().SetActive(true);
  if (platform::SceneObject* t = _streakTitle.Get()) t->SetActive(true);
  Boost(remainingSeconds);
}

// Boosts for the added seconds, not for the whole time remaining.
void StreakSystemToUI::OnStreakTimeAdded(float addedSeconds, float, float) { Boost(addedSeconds); }

void StreakSystemToUI::OnStreakTimeUpdated(float, float normalizedTime) { SetProgress(normalizedTime); }

void StreakSystemToUI::OnStreakEnded() {
  SetContainer(false);
  _streakOngoing = false;
}

}  // namespace game
