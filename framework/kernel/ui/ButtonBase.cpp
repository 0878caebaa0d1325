/*
 * Turns pointer events into clicks with scale, colour and sound feedback, and hands drags over to
 * an enclosing scroll view. A press goes through StartClick and its end through ReleaseClick,
 * which animates back and lets OnClickDetected decide whether the click counts. Pointer up,
 * leaving the button and the start of a drag all share that release path, so the inside and
 * dragging flags must be set before it runs. ButtonRepeatable overrides both ends of the press and
 * clicks from OnFrame while held instead.
 */
#include "framework/kernel/ui/ButtonBase.h"

#include <algorithm>
#include <cmath>

#include "framework/kernel/audio/ISoundService.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTweens.h"

namespace framework {

using platform::Color;
using platform::tween::Ease;
namespace tween = platform::tween;

void ButtonBase::Describe(platform::serial::Fields<ButtonBase>& f) {
  f("_background", &ButtonBase::_background)("_interactable", &ButtonBase::_interactable)(
      "_changeSprite", &ButtonBase::_changeSprite)("_enabledSprite", &ButtonBase::_enabledSprite)(
      "_disabledSprite", &ButtonBase::_disabledSprite)("_changeColor", &ButtonBase::_changeColor)(
      "_enabledColor", &ButtonBase::_enabledColor)("_disabledColor", &ButtonBase::_disabledColor)(
      "_animateOnClick", &ButtonBase::_animateOnClick)("_onClickedFx", &ButtonBase::_onClickedFx)(
      "_useCustomSound", &ButtonBase::_useCustomSound)("_soundName", &ButtonBase::_soundName)(
      "onClick", &ButtonBase::onClick)("onClickReleased", &ButtonBase::onClickReleased);
}

// The service may be missing; ShowClickFxFeedback checks for it and then plays no sound.
void ButtonBase::Inject(platform::di::Container& container) { soundService = container.TryResolve<Audio::ISoundService>(); }

float ButtonBase::Now() const { return static_cast<float>(Owner().GetEngine().GetTimeState().time); }

void ButtonBase::Initialize() {
  // Read before OnInteractableSet, which replaces it with the enabled colour when _changeColor is
  // set.
  if (const platform::ui::Image* background = _background.Get()) _originalColor = background->color;
  _parentCanvas.Reset(GetComponentInParent<platform::ui::CanvasGroup>(true));
  _parentScroll.Reset(GetComponentInParent<platform::ui::ScrollRect>(true));
  if (const platform::ui::ScrollRect* scroll = _parentScroll.Get()) {
    _isHorizontalScroll = scroll->horizontal;
    _isVerticalScroll = scroll->vertical;
  }
  _isInteractable = true;
  OnInteractableSet();
  _isDraggin = false;
  _acumulatedDelta = platform::Vec2(0);
  // Runs last, so a derived class finds the parents, flags and colours already in place.
  InitializeInternal();
}

void ButtonBase::Dispose() {
  _parentCanvas.Reset();
  _parentScroll.Reset();
  _isHorizontalScroll = _isVerticalScroll = false;
  DisposeInternal();
}

void ButtonBase::SetInteractable(bool interactable) {
  _isInteractable = interactable;
  OnInteractableSet();
}

bool ButtonBase::IsParentCanvasInteractable() const {
  const platform::ui::CanvasGroup* group = _parentCanvas.Get();
  // A button without a parent group counts as having an interactable one.
  return !group || group->interactable;
}

void ButtonBase::OnInteractableSet() {
  platform::ui::Image* background = _background.Get();
  if (_changeSprite && background) background->sprite = _isInteractable ? _enabledSprite : _disabledSprite;
  if (_changeColor) {
    // Kept as the resting colour, so that a later press darkens this state's colour and the
    // release returns to it.
    _originalColor = _isInteractable ? _enabledColor : _disabledColor;
    ChangeBackgroundColor(_originalColor);
  }
}

void ButtonBase::SetColorBackground(const Color& color) {
  _originalColor = color;
  ChangeBackgroundColor(color);
}

void ButtonBase::ChangeBackgroundColor(const Color& color) {
  // The previous fade is stopped first, otherwise two fades would write to the same image. This
  // happens even when the background is gone.
  _colorSequence.Kill();
  platform::ui::Image* background = _background.Get();
  if (!background) return;
  _colorSequence = tween::NewSequence();
  _colorSequence.Append(platform::ui::TweenColor(*background, color, COLOR_FADE_DURATION).SetEase(Ease::OutQuad));
}

void ButtonBase::ShowClickFxFeedback() {
  if (platform::ParticleSystem* fx = _onClickedFx.Get()) fx->Play();
  if (soundService) soundService->PlaySound(_useCustomSound ? _soundName : DEFAULT_CLICK_SOUND);
}

void ButtonBase::OnPointerDown(platform::ui::PointerEventData& eventData) {
  eventData.Use();
  // A second press while one is held is ignored, so it can't restart the animation or reset the
  // drag distance.
  if (!Interactable() || _isPressedDown) return;
  _acumulatedDelta = platform::Vec2(0);
  StartClick();
}

void ButtonBase::OnPointerEnter(platform::ui::PointerEventData& eventData) {
  eventData.Use();
  _isPointerInside = true;
}

void ButtonBase::OnPointerUp(platform::ui::PointerEventData& eventData) {
  eventData.Use();
  if (!_isPressedDown) return;
  // Set only for the length of this one release, so that later releases by other paths can still
  // click.
  _releaseWithoutClick = eventData.releaseOnly;
  ReleaseClick();
  _releaseWithoutClick = false;
}

void ButtonBase::OnPointerExit(platform::ui::PointerEventData& eventData) {
  eventData.Use();
  if (!_isPointerInside) return;
  // Cleared before the release, so leaving the button ends the press without a click. The pointer
  // up that follows finds nothing pressed and returns.
  _isPointerInside = false;
  ReleaseClick();
}

void ButtonBase::OnDisabled() {
  if (_isPressedDown) ReleaseClick();
}

void ButtonBase::StartClick() {
  _isPressedDown = true;
  ShowClickDownAnimation(SCALE_DURATION);
}

void ButtonBase::ReleaseClick() {
  _isPressedDown = false;
  ShowClickReleasedAnimation(SCALE_DURATION);
  // The button always animates back, even when the release may not click.
  if (!_releaseWithoutClick) OnClickDetected();
}

void ButtonBase::OnClickDetected() {
  // The state is checked at the end of the press, so a button made non-interactable while held
  // does not click.
  if (!Interactable() || !_isPointerInside || _isDraggin) return;
  ShowClickAnimation();
  onClick.Invoke();
  // Set after the listeners have run, so during onClick TimeLastClick() still gives the previous
  // click. ButtonRepeatable measures its delays from this time.
  _timeLastClick = Now();
}

void ButtonBase::ShowClickAnimation() { ShowClickFxFeedback(); }

void ButtonBase::ShowClickDownAnimation(float duration) {
  tween::KillTarget(GetTransform());
  tween::Scale(GetTransform(), 0.9f, duration).SetEase(Ease::OutQuad);
  if (platform::ui::Image* background = _background.Get()) {
    const Color c = _originalColor;
    // Colour drops to three quarters and alpha moves a quarter of the way to opaque: alpha 0.5
    // becomes 0.5 + 0.25 * 0.5 = 0.625, and 1 stays 1. Starting from the resting colour keeps
    // repeated presses from darkening further and further.
    const Color darker(c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a + 0.25f * (1 - c.a));
    platform::ui::TweenColor(*background, darker, duration).SetEase(Ease::OutQuad);
  }
}

void ButtonBase::ShowClickReleasedAnimation(float duration) {
  tween::KillTarget(GetTransform());
  tween::Scale(GetTransform(), 1.0f, duration).SetEase(Ease::OutBack);
  platform::ui::Image* background = _background.Get();
  if (!background) return;
  // The tween may outlast the button, so its callback holds a Ref and checks it. onClickReleased
  // is raised from here alone, so a button with no background image doesn't raise it.
  platform::Ref<ButtonBase> self(this);
  platform::ui::TweenColor(*background, _originalColor, duration).SetEase(Ease::OutQuad).OnComplete([self] {
    if (ButtonBase* b = self.Get()) b->onClickReleased.Invoke();
  });
}

void ButtonBase::OnDrag(platform::ui::PointerEventData& eventData) {
  platform::ui::ScrollRect* scroll = _parentScroll.Get();
  if (!scroll) return;
  if (_isDraggin) {
    scroll->OnDrag(eventData);
    return;
  }
  _acumulatedDelta += eventData.delta;
  // Half an inch in pixels: at 160 dpi the threshold is 80, so a total movement of (48, 64), whose
  // length is 80, starts the drag. Deltas are summed as vectors, so moving back and forth cancels
  // out.
  const float threshold = INCH_THRESHOLD * platform::Screen::Dpi();
  const float moved = std::sqrt(_acumulatedDelta.x * _acumulatedDelta.x + _acumulatedDelta.y * _acumulatedDelta.y);
  if (!_isPointerInside || moved >= threshold) StartDrag(eventData);
}

// Not forwarded, because the button may still keep the gesture as a click. The scroll view gets
// its begin from StartDrag, once the drag is handed over.
void ButtonBase::OnBeginDrag(platform::ui::PointerEventData&) {}

void ButtonBase::OnEndDrag(platform::ui::PointerEventData& eventData) {
  // The scroll view is told of an end only if it was told of a beginning.
  if (_isDraggin)
    if (platform::ui::ScrollRect* scroll = _parentScroll.Get()) scroll->OnEndDrag(eventData);
  _isDraggin = false;
}

void ButtonBase::StartDrag(platform::ui::PointerEventData& eventData) {
  // Set before ReleaseClick, so that the release caused by the drag is not taken for a click.
  _isDraggin = true;
  ReleaseClick();
  if (platform::ui::ScrollRect* scroll = _parentScroll.Get()) scroll->OnBeginDrag(eventData);
}

// ---- ButtonRepeatable ----

void ButtonRepeatable::Describe(platform::serial::Fields<ButtonRepeatable>& f) {
  f.Base<ButtonBase>();
  f("_secondClickDelay", &ButtonRepeatable::_secondClickDelay)("_startClicksDelay", &ButtonRepeatable::_startClicksDelay)(
      "_finalClicksDelay", &ButtonRepeatable::_finalClicksDelay)(
      "_clicksForFinalDelay", &ButtonRepeatable::_clicksForFinalDelay)(
      "_clickFxMinDelay", &ButtonRepeatable::_clickFxMinDelay);
}

void ButtonRepeatable::StartClick() {
  SetPressedDown(true);
  ShowClickDownAnimation(SCALE_DURATION);
  if (!Interactable()) return;
  _clicksCount = 0;
  _timeLastClickFx = 0;
  // With the count at 0, OnFrame makes the first click as soon as this delay has passed since the
  // last click of an earlier press. Quick tapping therefore can't click faster than holding starts
  // out.
  _clickDelay = _startClicksDelay;
}

// Unlike the base version it never calls OnClickDetected, since the clicks were already made while
// the button was held.
void ButtonRepeatable::ReleaseClick() {
  tween::KillTarget(GetTransform());
  ShowClickReleasedAnimation(SCALE_DURATION);
  SetPressedDown(false);
}

void ButtonRepeatable::OnFrame() {
  if (!Interactable()) {
    if (IsPressedDown()) ReleaseClick();
    return;
  }
  if (!IsPointerInside() || !IsPressedDown()) return;
  const float now = Now();
  // The wait after the first click is longer, so a short press gives a single click.
  if (_clicksCount == 1) {
    if (now >= TimeLastClick() + _secondClickDelay) {
      _clicksCount = 2;
      OnClickDetected();
      _clickDelay = _startClicksDelay;
    }
  } else if (now >= TimeLastClick() + _clickDelay) {
    ++_clicksCount;
    // With the default values, click 3 gives t = 3 / 25 = 0.12 and a delay of 0.2 - 0.15 * 0.12 =
    // 0.182 s; from click 25 on it stays at 0.05 s. If _clicksForFinalDelay is 0 the division
    // gives infinity, which the clamp turns into 1, the final delay at once.
    const float t = std::clamp(static_cast<float>(_clicksCount) / static_cast<float>(_clicksForFinalDelay), 0.0f, 1.0f);
    // Set before the click, because ShowClickAnimation uses it as the length of its pulse.
    _clickDelay = _startClicksDelay + (_finalClicksDelay - _startClicksDelay) * t;
    OnClickDetected();
  }
}

void ButtonRepeatable::ShowClickAnimation() {
  tween::KillTarget(GetTransform());
  tween::Scale(GetTransform(), 0.95f, _clickDelay).SetEase(Ease::Flash, 2);
  const float now = Now();
  // Only the effect and sound are limited, not the click. With clicks 0.05 s apart and a minimum
  // of 0.07 s, about every other click is heard.
  if (now - _timeLastClickFx >= _clickFxMinDelay) {
    ShowClickFxFeedback();
    _timeLastClickFx = now;
  }
}

}  // namespace framework
