/*
 * Turns pointer events into clicks with press and release feedback, and hands drags over to a
 * parent scroll. A press starts the click, and the pointer coming up counts as one only inside an
 * interactable button that is not being dragged. Leaving the button or starting a drag ends the
 * press without a click. Press and release animations share one sequence, so a new one replaces
 * the old. InitializeInternal records the background's resting colour, to which the release
 * animation returns.
 */
#include "modules/ui/BaseButton.h"

#include <algorithm>

#include "modules/ui/ISoundService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/media/ParticleSystem.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {

namespace tween = platform::tween;
using platform::Color;
using platform::ui::Image;
using platform::ui::PointerEventData;
using platform::ui::ScrollRect;

BaseButton::BaseButton() = default;
BaseButton::~BaseButton() = default;

void BaseButton::Describe(platform::serial::Fields<BaseButton>& f) {
  // The strings are the keys under which content stores the values, so a renamed key no longer
  // matches existing content.
  f("_background", &BaseButton::_background)("_interactable", &BaseButton::_interactable)(
      "_changeSprite", &BaseButton::_changeSprite)("_enabledSprite", &BaseButton::_enabledSprite)(
      "_disabledSprite", &BaseButton::_disabledSprite)("_changeColor", &BaseButton::_changeColor)(
      "_enabledColor", &BaseButton::_enabledColor)("_disabledColor", &BaseButton::_disabledColor)(
      "_changeMaterial", &BaseButton::_changeMaterial)("_enabledMaterial", &BaseButton::_enabledMaterial)(
      "_disabledMaterial", &BaseButton::_disabledMaterial)("_animateOnClick", &BaseButton::_animateOnClick)(
      "_animateScaleOnClick", &BaseButton::_animateScaleOnClick)(
      "_animateColorOnClick", &BaseButton::_animateColorOnClick)(
      "_targetScaleTransform", &BaseButton::_targetScaleTransform)("_targetScale", &BaseButton::_targetScale)(
      "_targetColor", &BaseButton::_targetColor)("_targetColorIntensity", &BaseButton::_targetColorIntensity)(
      "_playCustomSound", &BaseButton::_playCustomSound)("_soundName", &BaseButton::_soundName)(
      "_onClickedFx", &BaseButton::_onClickedFx)("_forceDragDetection", &BaseButton::_forceDragDetection)(
      "onClick", &BaseButton::onClick)("onClickReleased", &BaseButton::onClickReleased)(
      "onClickReleasedImmediately", &BaseButton::onClickReleasedImmediately)(
      "onClickStarted", &BaseButton::onClickStarted);
}

void BaseButton::Inject(platform::di::Container& container) {
  // The service is optional: without it the button works silently.
  _soundService = container.TryResolve<ISoundService>();
}

void BaseButton::SetInteractable(bool interactable) {
  // A press already under way is not ended here, but the release reads this flag again, so a
  // button switched off meanwhile gives no click.
  _interactable = interactable;
  OnInteractableSet();
}

bool BaseButton::IsDragThresholdPassed() const {
  // Measures the distance from the press, not the path travelled: moves of (3,0) and (0,4) give 5,
  // while (3,0) and then (-3,0) give 0. Reaching the threshold exactly counts as passing it.
  return glm::length(_acumulatedDelta) >= DRAG_DELTA_THRESHOLD;
}

void BaseButton::InitializeInternal() {
  if (const Image* background = _background.Get()) _originalColor = background->color;
  _isDragging = false;
  _acumulatedDelta = platform::Vec2(0);
  // Lets the next press or drag look for the parent scroll again, as the button may have a new
  // parent.
  _parentsRetrievalAttempDone = false;
}

void BaseButton::DisposeInternal() {
  _parentScroll.Reset();
  // Brings a running animation to its end, so a release that is still animating sends its
  // onClickReleased now.
  CompleteClickSequence();
}

void BaseButton::OnDisabled() {
  if (_isPressedDown) OnPointerUpInternal(nullptr);
}

// ---- pointer events ----

void BaseButton::OnPointerDownInternal(PointerEventData* eventData) {
  if (eventData) eventData->Use();
  // A second press while one is held is ignored, so it neither restarts the animation nor clears
  // the distance dragged so far.
  if (!_interactable || _isPressedDown) return;
  _acumulatedDelta = platform::Vec2(0);
  StartClick();
}

void BaseButton::OnPointerUpInternal(PointerEventData* eventData) {
  if (eventData) eventData->Use();
  // An exit or a drag may have ended the press already; then nothing is left to release.
  if (_isPressedDown) ReleaseClick(_interactable && _isPointerInside && !_isDragging);
}

void BaseButton::OnPointerEnter(PointerEventData& eventData) {
  eventData.Use();
  _isPointerInside = true;
}

void BaseButton::OnPointerExit(PointerEventData& eventData) {
  eventData.Use();
  if (!_isPointerInside) return;
  _isPointerInside = false;
  // Coming back inside does not revive the press, since the pointer coming up then finds nothing
  // pressed. A new press is needed for a click.
  ReleaseClick(false);
}

void BaseButton::OnInitializePotentialDrag(PointerEventData& eventData) {
  // The hand-over counts every pixel from the press; the event system's own threshold
  // would keep the first ones from the button.
  eventData.useDragThreshold = false;
}

void BaseButton::OnDrag(PointerEventData& eventData) {
  TrySetParentComponents();
  ScrollRect* scroll = _parentScroll.Get();
  // With no scroll to hand over to, movement does not cancel the click unless drag detection is
  // forced.
  if (!scroll && !_forceDragDetection) return;
  if (!_isDragging) {
    _acumulatedDelta += eventData.delta;
    // A button that is not interactable, or that the pointer has left, hands over at the first
    // movement, so the scroll can be dragged from there without a threshold.
    if (!_isPointerInside || IsDragThresholdPassed() || !_interactable) StartDrag(eventData);
    if (!_isDragging) return;
  }
  // Read again because StartDrag runs handlers that may have removed the scroll. It is also null
  // when drag detection is forced outside a scroll.
  if ((scroll = _parentScroll.Get())) scroll->OnDrag(eventData);
}

// Left empty because the drag begins in StartDrag, once OnDrag finds the button's own conditions
// met.
void BaseButton::OnBeginDrag(PointerEventData&) {}

void BaseButton::OnEndDrag(PointerEventData& eventData) {
  // The scroll hears of an end only if StartDrag began the drag; movement below the threshold
  // never reached it.
  if (_isDragging) {
    if (ScrollRect* scroll = _parentScroll.Get()) scroll->OnEndDrag(eventData);
    OnEndDragInternal();
  }
  _isDragging = false;
}

void BaseButton::StartDrag(PointerEventData& eventData) {
  _isDragging = true;
  // Ends the press before the scroll takes over, so the pointer coming up later cannot count as a
  // click.
  ReleaseClick(false);
  OnStartDragInternal();
  if (ScrollRect* scroll = _parentScroll.Get()) scroll->OnBeginDrag(eventData);
}

void BaseButton::TrySetParentComponents() {
  if (_parentsRetrievalAttempDone) return;
  if (!_parentScroll) _parentScroll.Reset(Owner().GetComponentInParent<ScrollRect>());
  TrySetParentComponentsInternal();
  // Set even if no scroll was found, so a button outside one does not search its parents on every
  // drag event.
  _parentsRetrievalAttempDone = true;
}

void BaseButton::StopParentScrollMovement() {
  if (ScrollRect* scroll = _parentScroll.Get()) scroll->StopMovement();
}

// ---- press and release ----

void BaseButton::StartClick() {
  _isPressedDown = true;
  // Comes before the stop, or the first press would know no scroll to halt.
  TrySetParentComponents();
  StopParentScrollMovement();
  ShowClickDownAnimation();
  onClickStarted.Invoke();
}

void BaseButton::ReleaseClick(bool isValidClick) {
  // Cleared first, so handlers that disable the button do not release it a second time. For a
  // valid click the order is onClickReleasedImmediately, onClick, then onClickReleased once the
  // animation has ended.
  _isPressedDown = false;
  onClickReleasedImmediately.Invoke();
  if (isValidClick) OnClickDetected();
  ShowClickReleasedAnimation(isValidClick);
}

void BaseButton::OnClickDetected() {
  ShowClickFxFeedback();
  PlaySound();
  OnClickInvoke();
  // Taken after the handlers, so during onClick the field still holds the time of the click
  // before.
  _timeLastClick = platform::Time::TimeSinceStart();
}

void BaseButton::ShowClickFxFeedback() {
  if (platform::ParticleSystem* fx = _onClickedFx.Get()) fx->Play();
}

void BaseButton::PlaySound() {
  if (_playCustomSound) {
    if (_soundService) _soundService->Play(_soundName);
  } else {
    PlayDefaultClick();
  }
}

void BaseButton::PlayDefaultClick() {
  if (_soundService) _soundService->PlayDefaultClick();
}

void BaseButton::OnClickInvoke() { onClick.Invoke(); }

Color BaseButton::PressedColor() const {
  // Intensity is the share of the target colour: a channel at 1.0 with target 0.0 and intensity
  // 0.25 becomes 0.75. Values outside 0 to 1 are clamped, so 3 gives the target itself.
  return Color::Lerp(_originalColor, _targetColor, std::clamp(_targetColorIntensity, 0.0f, 1.0f));
}

void BaseButton::ShowClickDownAnimation() {
  if (!_animateOnClick) return;
  // Without this a release still animating would work on the same scale and colour as the new
  // press.
  _clickSequence.Kill(false);
  _clickSequence = ShowClickDownAnimationInternal();
}

tween::Sequence BaseButton::ShowClickDownAnimationInternal() {
  tween::Sequence s = tween::NewSequence();
  const float d = ClickAnimationDuration();
  if (platform::Transform* target = _targetScaleTransform.Get(); target && _animateScaleOnClick)
    s.Append(tween::Scale(*target, _targetScale, d).SetEase(tween::Ease::OutQuad));
  if (Image* background = _background.Get(); background && _animateColorOnClick)
    s.Join(platform::ui::TweenColor(*background, PressedColor(), d).SetEase(tween::Ease::OutQuad));
  return s;
}

void BaseButton::ShowClickReleasedAnimation(bool isValidClick) {
  if (!_animateOnClick) {
    // With no animation to wait for, the event goes out within the release itself.
    onClickReleased.Invoke();
    return;
  }
  _clickSequence.Kill(false);
  // The sequence may finish after the button is gone, so the callback holds a reference that can
  // turn null, not a bare pointer.
  const platform::Ref<BaseButton> self(this);
  _clickSequence = ShowClickReleasedAnimationInternal(isValidClick);
  _clickSequence.OnComplete([self] {
    if (BaseButton* b = self.Get()) b->onClickReleased.Invoke();
  });
}

// The scale returns to 1, not to its value before the press, so the target has to rest at 1. With
// both tweens off the sequence is empty but is still returned, as the caller attaches
// onClickReleased to it.
tween::Sequence BaseButton::ShowClickReleasedAnimationInternal(bool) {
  tween::Sequence s = tween::NewSequence();
  const float d = ClickAnimationDuration();
  if (platform::Transform* target = _targetScaleTransform.Get(); target && _animateScaleOnClick)
    s.Append(tween::Scale(*target, 1.0f, d).SetEase(tween::Ease::OutBack, 10));
  if (Image* background = _background.Get(); background && _animateColorOnClick)
    s.Join(platform::ui::TweenColor(*background, _originalColor, d).SetEase(tween::Ease::OutQuad));
  return s;
}

void BaseButton::CompleteClickSequence() {
  // The click tweens hold no callback steps of their own: completing with callbacks
  // applies their end and runs only the completion step (a release's onClickReleased).
  if (_clickSequence.IsActive()) _clickSequence.Complete(true);
}

void BaseButton::SetColorBackground(const Color& color) {
  // A tween still running would overwrite the new colour, so it is brought to its end first.
  CompleteClickSequence();
  Image* background = _background.Get();
  if (!background) {
    platform::Log::Error("No background assigned for " + Owner().Name());
    return;
  }
  // Later presses blend from this colour and releases return to it; changing only the image would
  // bring the old colour back after the next click.
  _originalColor = color;
  background->color = color;
}

void BaseButton::OnInteractableSet() {
  Image* background = _background.Get();
  if (!background) return;
  if (_changeSprite) background->sprite = _interactable ? _enabledSprite : _disabledSprite;
  // Goes through SetColorBackground so that the resting colour changes along with the image.
  if (_changeColor) SetColorBackground(_interactable ? _enabledColor : _disabledColor);
  if (_changeMaterial) background->material = _interactable ? _enabledMaterial : _disabledMaterial;
}

}  // namespace modules::ui
