/*
 * Decides on each click whether the price can be paid and sends click, effect and sound down the
 * matching path. SetData stores the model and calls OnResourcesSet, which BuyButton uses to
 * repaint background, label and cost widgets. Affordability is never cached: clicks ask the model
 * afresh, but the repainted look stays as it was until SetData or Refresh runs again. The
 * repeatable button swaps the click on release for a per-frame step, in which the click count and
 * the time of the last click decide when the next one is due.
 */
#include "modules/ui/BuyButtons.h"

#include <algorithm>

#include "modules/ui/ResourceWidget.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {

namespace tween = platform::tween;

// ---- BaseBuyButton ----

void BaseBuyButton::Describe(platform::serial::Fields<BaseBuyButton>& f) { f.Base<BaseButton>(); }

// The model has to be in place before OnResourcesSet, whose overrides read _model. A null model is
// accepted: it counts as free and affordable, and BuyButton then hides its resource widgets.
void BaseBuyButton::SetData(std::shared_ptr<IBuyButtonModel> model) {
  _model = std::move(model);
  OnResourcesSet();
}

// Adds up the amounts whatever their resource, so 100 coins and 2 gems give 102. The HasEnough
// flags play no part: a cost of 0 flagged as short is free yet not affordable.
bool BaseBuyButton::IsFree() const {
  if (!_model) return true;
  double sum = 0;
  for (const auto& cost : _model->ResourcesCost())
    if (cost) sum += cost->Amount();
  return sum <= 0;
}

// One short cost is enough to fail the whole price; null entries are skipped, as in IsFree.
bool BaseBuyButton::CheckEnoughResources() const {
  if (!_model) return true;
  for (const auto& cost : _model->ResourcesCost())
    if (cost && !cost->HasEnough()) return false;
  return true;
}

void BaseBuyButton::ShowClickFxFeedback() {
  if (CheckEnoughResources()) BaseButton::ShowClickFxFeedback();
}

void BaseBuyButton::PlaySound() {
  if (CheckEnoughResources()) BaseButton::PlaySound();
  else PlayDefaultClick();
}

// An unaffordable click never reaches the base, so onClick stays silent; with no action set it
// does nothing here.
void BaseBuyButton::OnClickInvoke() {
  if (CheckEnoughResources()) BaseButton::OnClickInvoke();
  else if (_notEnoughResourcesAction) _notEnoughResourcesAction();
}

// ---- BuyButton ----

void BuyButton::Describe(platform::serial::Fields<BuyButton>& f) {
  f.Base<BaseBuyButton>();
  f("_resourceWidgets", &BuyButton::_resourceWidgets)("_infoLabel", &BuyButton::_infoLabel)(
      "_changeBackground", &BuyButton::_changeBackground)("_enoughBackgroundSprite", &BuyButton::_enoughBackgroundSprite)(
      "_notEnoughBackgroundSprite", &BuyButton::_notEnoughBackgroundSprite)(
      "_enoughBackgroundColor", &BuyButton::_enoughBackgroundColor)(
      "_notEnoughBackgroundColor", &BuyButton::_notEnoughBackgroundColor)(
      "_enoughBackgroundMaterial", &BuyButton::_enoughBackgroundMaterial)(
      "_notEnoughBackgroundMaterial", &BuyButton::_notEnoughBackgroundMaterial)("_changeInfo", &BuyButton::_changeInfo)(
      "_enoughInfoLabelColor", &BuyButton::_enoughInfoLabelColor)(
      "_notEnoughInfoLabelColor", &BuyButton::_notEnoughInfoLabelColor);
}

void BuyButton::Inject(platform::di::Container& container) {
  BaseBuyButton::Inject(container);
  _numberFormatService = container.TryResolve<INumberFormatService>();
}

void BuyButton::Refresh() {
  RefreshBackground();
  RefreshInfoLabel();
  RefreshResources();
}

void BuyButton::RefreshBackground() {
  if (!_changeBackground) return;
  const bool enough = CheckEnoughResources();
  if (platform::ui::Image* background = _background.Get()) {
    background->sprite = enough ? _enoughBackgroundSprite : _notEnoughBackgroundSprite;
    background->material = enough ? _enoughBackgroundMaterial : _notEnoughBackgroundMaterial;
  }
  // Set through the base rather than on the image, so that the click feedback comes to rest on
  // this colour instead of an older one.
  SetColorBackground(enough ? _enoughBackgroundColor : _notEnoughBackgroundColor);
}

void BuyButton::RefreshInfoLabel() {
  platform::ui::Text* label = _infoLabel.Get();
  if (!_changeInfo || !label) return;
  label->color = CheckEnoughResources() ? _enoughInfoLabelColor : _notEnoughInfoLabelColor;
}

// Costs and widgets are paired by index. With 2 costs and 3 widgets, slots 0 and 1 are filled and
// slot 2 is hidden.
void BuyButton::RefreshResources() {
  size_t i = 0;
  if (_model) {
    for (const auto& cost : _model->ResourcesCost()) {
      // Costs beyond the last widget are not shown.
      if (i >= _resourceWidgets.size()) break;
      if (ResourceWidget* widget = _resourceWidgets[i].Get()) {
        widget->Owner().SetActive(true);
        widget->SetData(cost);
        widget->Refresh();
      }
      // Advances for an unset slot too, so later costs keep their own widgets.
      ++i;
    }
  }
  // Goes on from where the costs ended; without a model that is 0, and the whole row is hidden.
  for (; i < _resourceWidgets.size(); ++i)
    if (ResourceWidget* widget = _resourceWidgets[i].Get()) widget->Owner().SetActive(false);
}

// ---- BuyButtonRepeatable ----

void BuyButtonRepeatable::Describe(platform::serial::Fields<BuyButtonRepeatable>& f) {
  f.Base<BuyButton>();
  f("_secondClickDelay", &BuyButtonRepeatable::_secondClickDelay)(
      "_startClicksDelay", &BuyButtonRepeatable::_startClicksDelay)(
      "_finalClicksDelay", &BuyButtonRepeatable::_finalClicksDelay)(
      "_clicksForFinalDelay", &BuyButtonRepeatable::_clicksForFinalDelay)(
      "_clickFxMinDelay", &BuyButtonRepeatable::_clickFxMinDelay)(
      "_clickSoundMinDelay", &BuyButtonRepeatable::_clickSoundMinDelay);
}

// Zeroing the effect and sound times frees the first click of a hold from the pace of the hold
// before. The time of the last click is left alone here, so a quick new press still waits out
// _startClicksDelay.
void BuyButtonRepeatable::StartClick() {
  _clicksCount = 0;
  _timeLastClickFx = 0;
  _timeLastClickSound = 0;
  _clickDelay = _startClicksDelay;
  BuyButton::StartClick();
}

// The flag only picks the release animation.
void BuyButtonRepeatable::ReleaseClick(bool isValidClick) {
  _isPressedDown = false;
  ShowClickReleasedAnimation(isValidClick);
}

void BuyButtonRepeatable::OnFrame() {
  if (!_interactable) {
    // A button disabled in the middle of a hold lets go by itself, once, since the release clears
    // _isPressedDown.
    if (_isPressedDown) ReleaseClick(false);
    return;
  }
  // Leaving the button or dragging only pauses the hold: the count stays, so the acceleration
  // resumes where it stopped.
  if (!_isPressedDown || !IsPointerInside() || _isDragging) return;
  const double now = platform::Time::TimeSinceStart();
  // The second click has its own longer wait, so a slightly long press does not buy twice.
  if (_clicksCount == 1) {
    if (now < _timeLastClick + _secondClickDelay) return;
    _clicksCount = 2;
    RepeatClick();
    // Replaces the interval worked out after the first click, so the third click comes a full
    // _startClicksDelay after the second.
    _clickDelay = _startClicksDelay;
    return;
  }
  if (now < _timeLastClick + _clickDelay) return;
  const int n = ++_clicksCount;
  // Past the last step of the acceleration (or without one) the final interval holds.
  const float progress =
      _clicksForFinalDelay > 0 ? std::clamp(static_cast<float>(n) / static_cast<float>(_clicksForFinalDelay), 0.0f, 1.0f)
                               : 1.0f;
  // With the defaults, the third click gives 3 / 25 = 0.12 and 0.2 - 0.15 * 0.12 = 0.182 s; from
  // the 25th on it is 0.05 s. Must be set before RepeatClick, because the pulse takes its length
  // from _clickDelay.
  _clickDelay = _startClicksDelay + (_finalClicksDelay - _startClicksDelay) * progress;
  RepeatClick();
}

void BuyButtonRepeatable::RepeatClick() {
  OnClickDetected();
  ShowClickDownAnimation();
}

void BuyButtonRepeatable::ShowClickFxFeedback() {
  const double now = platform::Time::TimeSinceStart();
  // An unaffordable click returns before the time is noted, so it does not hold back the next
  // effect. At clicks 0.05 s apart and a minimum of 0.07 s, every other click shows one.
  if (now - _timeLastClickFx < _clickFxMinDelay || !CheckEnoughResources()) return;
  if (platform::ParticleSystem* fx = _onClickedFx.Get()) fx->Play();
  _timeLastClickFx = now;
}

void BuyButtonRepeatable::PlaySound() {
  const double now = platform::Time::TimeSinceStart();
  if (now - _timeLastClickSound < _clickSoundMinDelay) return;
  // The base chooses between the button's sound and the default click, so both share one pace.
  BaseBuyButton::PlaySound();
  _timeLastClickSound = now;
}

tween::Sequence BuyButtonRepeatable::ShowClickDownAnimationInternal() {
  // One pulse as long as the interval: two flashes reach the pressed look at mid-time
  // and are back at the end.
  tween::Sequence s = tween::NewSequence();
  // The scale is appended and the colour joined, so they run side by side; with both switched off
  // the sequence is empty.
  if (platform::Transform* target = _targetScaleTransform.Get(); target && _animateScaleOnClick)
    s.Append(tween::Scale(*target, _targetScale, _clickDelay).SetEase(tween::Ease::Flash, 2));
  if (platform::ui::Image* background = _background.Get(); background && _animateColorOnClick)
    s.Join(platform::ui::TweenColor(*background, PressedColor(), _clickDelay).SetEase(tween::Ease::Flash, 2));
  return s;
}

}  // namespace modules::ui
