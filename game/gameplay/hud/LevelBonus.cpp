/*
 * Tracks how much of a level has been collected and pays out boosters along the way.
 * InitializeLevel picks the steps and builds their icons, so it has to run before Collect can pay
 * anything. Collect raises the share and lets GiveDue test the next unpaid step, which Give then
 * pays. OnFrame separately eases the bar towards the share, so the fill lags behind the count
 * while payouts follow the count itself.
 */
#include "game/gameplay/hud/LevelBonus.h"

#include <algorithm>

#include "game/core/ILevelRun.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/UIElementMover.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void LevelBonus::Describe(platform::serial::Fields<LevelBonus>& f) {
  f("_levelBonusVisualObject", &LevelBonus::_levelBonusVisualObject);
  f("_imageToClone", &LevelBonus::_imageToClone);
  f("_levelBonusProgressBar", &LevelBonus::_levelBonusProgressBar);
  f("_defaultBonus", &LevelBonus::_defaultBonus);
  f("_avaiableBoosterAssets", &LevelBonus::_avaiableBoosterAssets);
}

LevelBonus* LevelBonus::Instance() { return platform::Instance<LevelBonus>::Get(); }

void LevelBonus::OnCreated() { platform::Instance<LevelBonus>::Claim(*this); }

void LevelBonus::OnDestroyed() { platform::Instance<LevelBonus>::Release(*this); }

// Asked afresh at each call, so a change of the recorded level takes effect at once. The level
// must equal MIN_LEVEL exactly, and without a record service the bonus is off.
bool LevelBonus::IsActive() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records && records->Record().CurrentLevel == MIN_LEVEL;
}

float LevelBonus::Share(int collected, int total) {
  // A level that names no collectables shows the bar full rather than dividing by zero.
  if (total <= 0) return 1;
  // Both casts keep the fraction: 1 of 4 gives 0.25, where integer division would give 0.
  return static_cast<float>(collected) / static_cast<float>(total);
}

const BoosterAsset* LevelBonus::AssetOf(IGB_Boosters kind) const {
  for (const auto& asset : _avaiableBoosterAssets)
    if (const BoosterAsset* a = asset.Get(); a && a->Type == kind) return a;
  return nullptr;
}

void LevelBonus::InitializeLevel() {
  if (!IsActive()) {
    if (platform::SceneObject* bar = _levelBonusVisualObject.Get()) bar->SetActive(false);
    return;
  }
  ILevelRun* run = ILevelRun::Current();
  const LevelModel* level = run ? run->GetLevelModel() : nullptr;
  // The level's own steps win; the defaults stand in when there is no run, no level or an empty
  // list.
  _bonus = level && !level->_bonus.empty() ? level->_bonus : _defaultBonus;
  _currentBonus = 0;
  _currentCollectedCount = 0;
  _currentPercentCompleted = 0;  // nothing eaten yet: no share of an earlier level is carried over
  for (const auto& old : _createdImages)
    if (platform::Transform* t = old.Get()) t->Owner().GetEngine().Destroy(t->Owner());
  _createdImages.clear();
  auto* bar = _levelBonusVisualObject
                  ? dynamic_cast<platform::ui::RectTransform*>(&_levelBonusVisualObject->GetTransform())
                  : nullptr;
  const float width = bar ? bar->rect().width : 0;
  platform::Transform* model = _imageToClone.Get();
  for (const BonusModel& step : _bonus) {
    const BoosterAsset* asset = AssetOf(step.Booster);
    platform::Ref<platform::Transform> icon;
    if (asset && model) {
      platform::SceneObject& copy = Owner().GetEngine().CreateObject(model->Owner().Name(), model->Parent());
      auto& rect = copy.AddComponent<platform::ui::RectTransform>();
      if (const auto* source = dynamic_cast<const platform::ui::RectTransform*>(model)) {
        rect.SetAnchors(source->AnchorMin(), source->AnchorMax());
        rect.SetPivot(source->Pivot());
        rect.SetSizeDelta(source->SizeDelta());
      }
      // Icons are spread over 95 % of the width: on a bar 400 wide, a step at 0.5 sits at 190 and
      // one at 1 sits at 380.
      rect.SetAnchoredPosition(platform::Vec2(step.Percentage * 0.95f * width, 0));
      auto& image = copy.AddComponent<platform::ui::Image>();
      image.raycastTarget = false;
      image.sprite = asset->Sprite;
      copy.SetActive(true);
      icon.Reset(&rect);
    }
    // Pushed even when empty, so that Give finds each step's icon under the step's own index.
    _createdImages.push_back(icon);
  }
  // The share is 0 here, so this pays only a first step set at 0 or below.
  GiveDue();
}

void LevelBonus::Collect(int) {
  ++_currentCollectedCount;
  ILevelRun* run = ILevelRun::Current();
  const LevelModel* level = run ? run->GetLevelModel() : nullptr;
  _currentPercentCompleted = Share(_currentCollectedCount, level ? level->_totalCollectables : 0);
  if (IsActive()) GiveDue();
}

void LevelBonus::GiveDue() {
  const auto step = static_cast<size_t>(_currentBonus);
  if (step >= _bonus.size() || _currentPercentCompleted < _bonus[step].Percentage) return;
  Give(step);
  ++_currentBonus;
}

void LevelBonus::Give(size_t step) {
  const BoosterAsset* asset = AssetOf(_bonus[step].Booster);
  platform::Transform* icon = step < _createdImages.size() ? _createdImages[step].Get() : nullptr;
  if (icon) {
    // The tween may finish after InitializeLevel has destroyed the icon, so the callback holds a
    // Ref and checks it instead of keeping a raw pointer.
    const platform::Ref<platform::Transform> shrinking(icon);
    platform::tween::Scale(*icon, 0.05f, 0.15f).SetEase(platform::tween::Ease::InBack).OnComplete([shrinking] {
      if (platform::Transform* t = shrinking.Get()) t->Owner().SetActive(false);
    });
  }
  // A kind with no asset pays nothing, yet GiveDue still moves on, so later steps are not blocked.
  if (!asset) return;
  const IGB_Boosters kind = asset->Type;
  UIElementMover* mover = UIElementMover::Instance();
  // With nothing to fly the sprite, the booster is used immediately rather than lost.
  if (!mover) {
    BoosterAsset::ControllerOf(kind).Use();
    return;
  }
  mover->SpawnSpriteInverse(asset->Sprite, icon, [kind] { BoosterAsset::ControllerOf(kind).Use(); });
}

void LevelBonus::OnFrame() {
  platform::ui::RectTransform* fill = _levelBonusProgressBar.Get();
  if (!fill) return;
  const platform::Vec2 target(_currentPercentCompleted, 1);
  const platform::Vec2 current = fill->AnchorMax();
  const platform::Vec2 delta = target - current;
  if (delta.x * delta.x + delta.y * delta.y < 1e-10f) return;
  // Covers a tenfold frame time's part of the gap: a 0.02 s frame closes a fifth, taking the fill
  // from 0 to 0.1 on its way to 0.5. The cap at 1 keeps frames longer than 0.1 s from
  // overshooting.
  const float t = std::min(platform::Time::DeltaTime() * 10, 1.0f);
  fill->SetAnchorMax(current + delta * t);
}

}  // namespace game
