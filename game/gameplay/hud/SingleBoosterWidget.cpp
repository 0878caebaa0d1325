/*
 * Drives one booster button: it decides at start whether the booster is locked, uses one unit on a
 * tap and shows the running time on the slider. The count is read afresh from the player record
 * through Count, so the widget keeps no number of its own. Taps and frames have no effect before
 * OnStart, as _locked begins true. After a tap, OnFrame follows the booster's status and puts the
 * display back to the owned count when the effect ends.
 */
#include "game/gameplay/hud/SingleBoosterWidget.h"

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "platform/core/Log.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void SingleBoosterWidget::Describe(platform::serial::Fields<SingleBoosterWidget>& f) {
  f("_boosterAsset", &SingleBoosterWidget::_boosterAsset, platform::serial::KeepWhenNull);
  f("_itemImage", &SingleBoosterWidget::_itemImage);
  f("_itemLocked", &SingleBoosterWidget::_itemLocked);
  f("_itemUnlocked", &SingleBoosterWidget::_itemUnlocked);
  f("_itemAmount", &SingleBoosterWidget::_itemAmount);
  f("_itemLevelLocked", &SingleBoosterWidget::_itemLevelLocked);
  f("_button", &SingleBoosterWidget::_button);
  f("_slider", &SingleBoosterWidget::_slider);
  f("_progressBarImage", &SingleBoosterWidget::_progressBarImage);
  f("_usingContent", &SingleBoosterWidget::_usingContent);
  f("_usingParticles", &SingleBoosterWidget::_usingParticles);
  f("_usingColor", &SingleBoosterWidget::_usingColor);
  f("_notUsingColor", &SingleBoosterWidget::_notUsingColor);
  f("_boosterSelected", &SingleBoosterWidget::_boosterSelected);
}

// A missing asset, a missing record service and a kind absent from the inventory give 0 alike, so
// callers need no checks of their own.
int SingleBoosterWidget::Count() const {
  const game::BoosterAsset* booster = _boosterAsset.Get();
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!booster || !records) return 0;
  const auto& inventory = records->Record().BoostersInventory;
  const auto it = inventory.find(booster->Type);
  return it == inventory.end() ? 0 : it->second;
}

void SingleBoosterWidget::OnEnabled() { UpdateAmount(); }

void SingleBoosterWidget::OnStart() {
  const game::BoosterAsset* booster = _boosterAsset.Get();
  if (!booster) {
    platform::Log::Error("SingleBoosterWidget: " + Owner().Name() + " has no booster asset; it stays locked");
    return;
  }
  // Null when the controller does not implement IBoosterStatus; ApplyBooster then skips its in-use
  // check and OnFrame does nothing.
  _status = dynamic_cast<IBoosterStatus*>(&booster->Controller());
  PlayerRecordService* records = PlayerRecordService::Instance();
  const int level = records ? records->Record().CurrentLevel : 1;
  // With an unlock level of 5, a player at level 4 sees the lock and one at 5 does not. Without a
  // record service the level counts as 1.
  _locked = level < booster->UnlockLevel;
  if (_locked) {
    if (platform::SceneObject* o = _itemUnlocked.Get()) o->SetActive(false);
    if (platform::SceneObject* o = _itemLocked.Get()) o->SetActive(true);
    if (platform::ui::Text* t = _itemLevelLocked.Get()) t->SetText("Lvl. " + std::to_string(booster->UnlockLevel));
  } else {
    if (platform::ui::Image* image = _itemImage.Get()) image->sprite = booster->Sprite;
    if (platform::SceneObject* o = _itemUnlocked.Get()) o->SetActive(true);
    if (platform::SceneObject* o = _itemLocked.Get()) o->SetActive(false);
    UpdateAmount();
    if (platform::ui::Button* button = _button.Get()) _click = button->onClick.AddListener([this] { ApplyBooster(); });
  }
  // Full when the level starts, whatever the count.
  if (platform::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(1);
}

void SingleBoosterWidget::UpdateAmount() {
  const int count = Count();
  if (platform::ui::Text* t = _itemAmount.Get()) t->SetText("x" + std::to_string(count));
  if (platform::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(count != 0 ? 1.0f : 0.0f);
}

void SingleBoosterWidget::ShowUsing(bool usingIt) {
  if (platform::SceneObject* o = _usingContent.Get()) o->SetActive(usingIt);
  if (platform::ParticleSystem* p = _usingParticles.Get()) {
    if (usingIt)
      p->Play();
    else
      p->Stop();
  }
  if (platform::ui::Image* bar = _progressBarImage.Get()) bar->color = usingIt ? _usingColor : _notUsingColor;
}

// The checks come before Use because nothing after it is undone here: a lock, an empty stock or an
// effect still running ends the tap with no unit spent.
void SingleBoosterWidget::ApplyBooster() {
  const game::BoosterAsset* booster = _boosterAsset.Get();
  if (_locked || !booster) return;
  if (Count() <= 0) return;
  if (_status && _status->InUse()) return;
  booster->Controller().Use();
  LevelStatistics::Instance().AddIngameBooster(*booster);
  // Through the record, which spares a kind held as infinite.
  if (PlayerRecordService* records = PlayerRecordService::Instance()) records->ConsumeBoosters(booster->Type, 1, "booster used in the level");
  ShowUsing(true);
  // With the last unit spent this sets the slider to 0; for a booster with a status, OnFrame then
  // overwrites it with the progress while the effect runs.
  UpdateAmount();
}

void SingleBoosterWidget::OnFrame() {
  if (!_status || _locked) return;
  if (_status->InUse()) {
    if (platform::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(_status->Progress());
    return;
  }
  platform::SceneObject* usingContent = _usingContent.Get();
  // The active state of _usingContent marks that an effect was on show, so the reset runs once
  // when it ends and not on later idle frames.
  if (usingContent && usingContent->ActiveSelf()) {
    ShowUsing(false);
    UpdateAmount();
  }
}

}  // namespace game
