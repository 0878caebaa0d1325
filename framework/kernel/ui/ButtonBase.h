#pragma once
// The framework's button. A press scales it down and darkens its background; the release
// scales it back with a bounce. It clicks (feedback, onClick) when a press ends with the
// pointer still on it and no drag handed over; a drag that starts on it goes to the
// enclosing scroll view once the pointer has left it or moved half an inch, so lists of
// buttons still scroll. Its sprite and colour may follow its interactable state. Usable
// after Initialize(); until then it is not interactable.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/tween/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class ParticleSystem;
namespace ui {
class CanvasGroup;
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace platform

namespace framework {

namespace Audio {
class ISoundService;
}

class ButtonBase : public platform::Component,
                   public platform::di::IInjectable,
                   public platform::ui::IPointerDownHandler,
                   public platform::ui::IPointerUpHandler,
                   public platform::ui::IPointerEnterHandler,
                   public platform::ui::IPointerExitHandler,
                   public platform::ui::IDragHandler,
                   public platform::ui::IBeginDragHandler,
                   public platform::ui::IEndDragHandler {
 public:
  static constexpr float INCH_THRESHOLD = 0.5f;
  static constexpr float COLOR_FADE_DURATION = 0.1f;
  static constexpr float SCALE_DURATION = 0.2f;
  static constexpr const char* DEFAULT_CLICK_SOUND = "ui_button_click";

  platform::Ref<platform::ui::Image> _background;
  bool _interactable = true;  // authored; Initialize makes the button interactable regardless
  bool _changeSprite = false;
  std::string _enabledSprite;
  std::string _disabledSprite;
  bool _changeColor = false;
  platform::Color _enabledColor = platform::Color::White();
  platform::Color _disabledColor = platform::Color::White();
  bool _animateOnClick = true;  // authored, not read
  platform::Ref<platform::ParticleSystem> _onClickedFx;
  bool _useCustomSound = false;
  std::string _soundName;
  platform::ui::UiEvent<> onClick;
  platform::ui::UiEvent<> onClickReleased;  // a release animation's colour change has completed
  std::shared_ptr<Audio::ISoundService> soundService;  // injected

  static void Describe(platform::serial::Fields<ButtonBase>& f);
  void Inject(platform::di::Container& container) override;

  void Initialize();
  void Dispose();

  bool Interactable() const { return _isInteractable; }
  void SetInteractable(bool interactable);
  bool IsParentCanvasInteractable() const;
  void SetColorBackground(const platform::Color& color);
  void ChangeBackgroundColor(const platform::Color& color);
  void ShowClickFxFeedback();

  float TimeLastClick() const { return _timeLastClick; }
  bool IsPressedDown() const { return _isPressedDown; }
  bool IsPointerInside() const { return _isPointerInside; }
  platform::ui::CanvasGroup* ParentCanvas() const { return _parentCanvas.Get(); }
  platform::ui::ScrollRect* ParentScroll() const { return _parentScroll.Get(); }
  bool IsHorizontalScroll() const { return _isHorizontalScroll; }
  bool IsVerticalScroll() const { return _isVerticalScroll; }

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;
  void OnPointerEnter(platform::ui::PointerEventData& eventData) override;
  void OnPointerExit(platform::ui::PointerEventData& eventData) override;
  void OnDrag(platform::ui::PointerEventData& eventData) override;
  void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
  void OnEndDrag(platform::ui::PointerEventData& eventData) override;

 protected:
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual void StartDrag(platform::ui::PointerEventData& eventData);
  virtual void StartClick();
  virtual void ReleaseClick();
  virtual void ShowClickDownAnimation(float duration);
  virtual void ShowClickReleasedAnimation(float duration);
  virtual void ShowClickAnimation();
  virtual void OnClickDetected();
  virtual void OnInteractableSet();

  void OnDisabled() override;
  void SetPressedDown(bool pressed) { _isPressedDown = pressed; }
  void SetTimeLastClick(float time) { _timeLastClick = time; }
  float Now() const;

 private:
  platform::tween::Sequence _colorSequence;
  bool _isInteractable = false;
  platform::Color _originalColor = platform::Color::White();
  bool _isDraggin = false;
  platform::Vec2 _acumulatedDelta{0};
  float _timeLastClick = 0;
  bool _isPressedDown = false;
  bool _isPointerInside = false;
  // The release in progress may not click (an input filter refused it).
  bool _releaseWithoutClick = false;
  platform::Ref<platform::ui::CanvasGroup> _parentCanvas;
  platform::Ref<platform::ui::ScrollRect> _parentScroll;
  bool _isHorizontalScroll = false;
  bool _isVerticalScroll = false;
};

// Keeps clicking while held: at once, 0.5 s later, then every 0.2 s, faster and faster
// down to 0.05 s from the 25th click on; its feedback plays at most every 0.07 s.
// Releasing does not click.
class ButtonRepeatable : public ButtonBase {
 public:
  float _secondClickDelay = 0.5f;
  float _startClicksDelay = 0.2f;
  float _finalClicksDelay = 0.05f;
  int32_t _clicksForFinalDelay = 25;
  float _clickFxMinDelay = 0.07f;

  static void Describe(platform::serial::Fields<ButtonRepeatable>& f);
  int32_t ClicksCount() const { return _clicksCount; }

 protected:
  void StartClick() override;
  void ReleaseClick() override;
  void ShowClickAnimation() override;
  void OnFrame() override;

 private:
  int32_t _clicksCount = 0;
  float _clickDelay = 0;
  float _timeLastClickFx = 0;
};

}  // namespace framework
