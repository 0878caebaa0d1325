#pragma once
// The module's button: turns a press into a click on pointer up (interactable, pointer
// still over it, no drag taken over), with scale and colour feedback, a click effect and
// sound, and four events:
//   onClickStarted               an interactable press
//   onClickReleasedImmediately   every release (click, pointer exit, drag hand-over)
//   onClick                      a click, after the effect and the sound
//   onClickReleased              when the release tween ends; never for a release whose
//                                tween a new press cut short
// A drag that starts on the button is handed to the enclosing scroll view once the
// pointer has moved DRAG_DELTA_THRESHOLD pixels from the press (or left the button): the
// press is released without a click and begin, drag and end go on to the scroll view.
// The event system's own drag threshold is turned off for the button so that no pixel of
// the movement goes uncounted.
#include <memory>
#include <string>

#include "modules/ui/BaseWidget.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform
namespace platform::ui {
class Image;
class ScrollRect;
}  // namespace platform::ui

namespace modules::ui {

class ISoundService;

class BaseButton : public BaseWidget<>,
                   public platform::di::IInjectable,
                   public platform::ui::IPointerDownHandler,
                   public platform::ui::IPointerUpHandler,
                   public platform::ui::IPointerEnterHandler,
                   public platform::ui::IPointerExitHandler,
                   public platform::ui::IInitializePotentialDragHandler,
                   public platform::ui::IBeginDragHandler,
                   public platform::ui::IDragHandler,
                   public platform::ui::IEndDragHandler {
 public:
  static constexpr float DRAG_DELTA_THRESHOLD = 20;

  std::shared_ptr<ISoundService> _soundService;
  platform::Ref<platform::ui::Image> _background;
  bool _changeSprite = false;
  std::string _enabledSprite, _disabledSprite;
  bool _changeColor = false;
  platform::Color _enabledColor = platform::Color::White();
  platform::Color _disabledColor = platform::Color::White();
  bool _changeMaterial = false;
  std::string _enabledMaterial, _disabledMaterial;
  bool _animateOnClick = true;
  bool _animateScaleOnClick = true;
  bool _animateColorOnClick = false;
  platform::Ref<platform::Transform> _targetScaleTransform;
  float _targetScale = 0.95f;
  platform::Color _targetColor{0, 0, 0, 1};
  float _targetColorIntensity = 0.25f;
  bool _playCustomSound = false;
  std::string _soundName;
  platform::Ref<platform::ParticleSystem> _onClickedFx;
  bool _forceDragDetection = false;

  platform::ui::UiEvent<> onClick;
  platform::ui::UiEvent<> onClickReleased;
  platform::ui::UiEvent<> onClickReleasedImmediately;
  platform::ui::UiEvent<> onClickStarted;

  BaseButton();
  ~BaseButton() override;
  static void Describe(platform::serial::Fields<BaseButton>& f);
  void Inject(platform::di::Container& container) override;

  bool Interactable() const { return _interactable; }
  // Stores the value and swaps the background's looks; a press in progress goes on.
  void SetInteractable(bool interactable);
  double TimeLastClick() const { return _timeLastClick; }
  bool IsPressedDown() const { return _isPressedDown; }
  bool IsPointerInside() const { return _isPointerInside; }
  platform::ui::ScrollRect* ParentScroll() const { return _parentScroll.Get(); }
  bool IsDragThresholdPassed() const;
  virtual float ClickAnimationDuration() const { return 0.2f; }
  // The background's resting colour, shown now; the running click tween ends first.
  virtual void SetColorBackground(const platform::Color& color);

  // The engine's pointer events.
  void OnPointerDown(platform::ui::PointerEventData& eventData) final { OnPointerDownInternal(&eventData); }
  void OnPointerUp(platform::ui::PointerEventData& eventData) final { OnPointerUpInternal(&eventData); }
  void OnPointerEnter(platform::ui::PointerEventData& eventData) final;
  void OnPointerExit(platform::ui::PointerEventData& eventData) final;
  void OnInitializePotentialDrag(platform::ui::PointerEventData& eventData) final;
  void OnDrag(platform::ui::PointerEventData& eventData) final;
  void OnBeginDrag(platform::ui::PointerEventData& eventData) final;
  void OnEndDrag(platform::ui::PointerEventData& eventData) final;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  void OnDisabled() override;

  // eventData is none when the component is disabled while pressed.
  virtual void OnPointerDownInternal(platform::ui::PointerEventData* eventData);
  virtual void OnPointerUpInternal(platform::ui::PointerEventData* eventData);
  virtual void StartClick();
  virtual void ReleaseClick(bool isValidClick);
  virtual void ShowClickFxFeedback();
  virtual void PlaySound();
  virtual void OnClickInvoke();
  virtual void OnInteractableSet();
  virtual void OnEndDragInternal() {}
  virtual void OnStartDragInternal() {}
  virtual void TrySetParentComponentsInternal() {}
  virtual platform::tween::Sequence ShowClickDownAnimationInternal();
  virtual platform::tween::Sequence ShowClickReleasedAnimationInternal(bool isValidClick);

  void TrySetParentComponents();
  void StartDrag(platform::ui::PointerEventData& eventData);
  void StopParentScrollMovement();
  void ShowClickDownAnimation();
  void ShowClickReleasedAnimation(bool isValidClick);
  void OnClickDetected();
  // The colour the background takes while pressed.
  platform::Color PressedColor() const;
  // The default click on the sound service, when there is one.
  void PlayDefaultClick();

  bool _interactable = true;
  bool _isPressedDown = false;
  bool _isDragging = false;
  double _timeLastClick = 0;
  platform::Color _originalColor = platform::Color::White();
  platform::tween::Sequence _clickSequence;

 private:
  void CompleteClickSequence();

  bool _isPointerInside = false;
  platform::Vec2 _acumulatedDelta{0};
  bool _parentsRetrievalAttempDone = false;
  platform::Ref<platform::ui::ScrollRect> _parentScroll;
};

}  // namespace modules::ui
