#pragma once
// A tooltip-like popup shown at a world position or at a scene object (which it can
// follow every tick), offset on the screen, with a pop-in (scale up from a quarter with a
// slight overshoot, fade in) or its visibility animation. A show while visible only
// moves it; a show from an interrupted hide starts from the scale it has.
//
// States: hidden, showing (IsTransitioningToVisible), visible, hiding
// (IsTransitioningToHidden, still IsVisible). The flags change as the sequences play.
#include <algorithm>
#include <memory>
#include <optional>

#include "modules/ui/BaseWidget.h"
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace modules::ui {

template <class MODEL>
class InfoPopupWidget : public BaseWidget<MODEL> {
 public:
  static constexpr float DEFAULT_VISIBILITY_DURATION = 0.15f;
  static constexpr float DEFAULT_SHOW_STARTING_SCALE = 0.25f;
  using Offset = std::optional<platform::Vec2>;

  platform::Vec2 _screenOffsetPos{0};
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  platform::Ref<platform::ui::RectTransform> _elementToPosition;  // the popup's own rect unless set
  bool _shouldFollow = false;
  platform::Ref<UIVisibilityAnimationBase> _visibilityAnimation;

  static void Describe(platform::serial::Fields<InfoPopupWidget>& f) {
    f("_screenOffsetPos", &InfoPopupWidget::_screenOffsetPos)("_canvasGroup", &InfoPopupWidget::_canvasGroup)(
        "_elementToPosition", &InfoPopupWidget::_elementToPosition)("_shouldFollow", &InfoPopupWidget::_shouldFollow)(
        "_visibilityAnimation", &InfoPopupWidget::_visibilityAnimation);
  }

  bool IsVisible() const { return _isVisible; }
  bool IsTransitioningToVisible() const { return _toVisible; }
  bool IsTransitioningToHidden() const { return _toHidden; }
  bool IsTransitioning() const { return _toVisible || _toHidden; }
  platform::Transform* ShowPoint() const { return _showPoint.Get(); }

  // At the popup's own position, with the default offset.
  platform::tween::Sequence Show() { return StartShow(nullptr, this->GetTransform().Position(), std::nullopt); }
  // At showPoint, which the popup then follows when _shouldFollow.
  platform::tween::Sequence Show(platform::Transform& showPoint, Offset screenOffsetPos = std::nullopt) {
    return StartShow(&showPoint, showPoint.Position(), screenOffsetPos);
  }
  platform::tween::Sequence Show(const platform::Vec3& position, Offset screenOffsetPos = std::nullopt) {
    return StartShow(nullptr, position, screenOffsetPos);
  }
  // The hide, or an empty sequence when the popup is hidden or hiding already.
  platform::tween::Sequence Hide() {
    if (!_toHidden && _isVisible) {
      _sequence.Kill(false);
      const platform::Ref<InfoPopupWidget> self(this);
      _sequence = platform::tween::NewSequence();
      _sequence.AppendCallback([self] {
        if (InfoPopupWidget* p = self.Get()) {
          p->_toHidden = true;
          p->_toVisible = false;
          p->PreHide();
        }
      });
      _sequence.Append(HideInternal());
      _sequence.AppendCallback([self] {
        if (InfoPopupWidget* p = self.Get()) {
          p->PostHide();
          p->Owner().SetActive(false);
          p->_showPoint.Reset();
          p->_toHidden = false;
          p->_isVisible = false;
        }
      });
    }
    return _sequence.IsActive() ? _sequence : platform::tween::NewSequence();
  }
  // Hidden at once from any state; the follow point stays.
  void HideInstantly() {
    _sequence.Kill(false);
    PreHide();
    if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) {
      animation->HideInstantly();
    } else {
      if (platform::ui::CanvasGroup* group = _canvasGroup.Get()) group->alpha = 0;
      this->GetTransform().SetLocalScale(platform::Vec3(DEFAULT_SHOW_STARTING_SCALE));
    }
    PostHide();
    this->Owner().SetActive(false);
    _isVisible = _toVisible = _toHidden = false;
  }

  virtual void SetPosition(platform::Transform& showPoint, Offset screenOffsetPos) {
    _showPoint.Reset(&showPoint);
    SetPosition(showPoint.Position(), screenOffsetPos);
  }
  virtual void SetPosition(const platform::Vec3& position, Offset screenOffsetPos) {
    platform::ui::RectTransform* element = Element();
    if (!element) return;
    element->SetPosition(position);
    element->SetAnchoredPosition(element->AnchoredPosition() + screenOffsetPos.value_or(_screenOffsetPos));
  }

  // The editor's reset: the popup's own rect and canvas group.
  virtual void Reset() {
    _elementToPosition.Reset(dynamic_cast<platform::ui::RectTransform*>(&this->GetTransform()));
    _canvasGroup.Reset(this->template GetComponent<platform::ui::CanvasGroup>());
  }

 protected:
  InfoPopupWidget() = default;

  void InitializeInternal() override {
    if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) animation->Initialize();
    // What the editor's reset would have set, where content set nothing.
    if (!_elementToPosition.IsSet())
      _elementToPosition.Reset(dynamic_cast<platform::ui::RectTransform*>(&this->GetTransform()));
    if (!_canvasGroup.IsSet()) _canvasGroup.Reset(this->template GetComponent<platform::ui::CanvasGroup>());
    _toVisible = _toHidden = false;
    _isVisible = this->Owner().ActiveSelf();
  }
  void DisposeInternal() override {
    if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) animation->Dispose();
  }
  void TickInternal(float) override {
    if (platform::Transform* point = _showPoint.Get(); point && _shouldFollow) SetPosition(*point, std::nullopt);
  }

  virtual platform::tween::Sequence ShowInternal() {
    if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) return animation->Show();
    platform::Transform& t = this->GetTransform();
    const platform::Ref<platform::Transform> popup(&t);
    platform::tween::Sequence s = platform::tween::NewSequence();
    // From the scale an interrupted hide left, or from a quarter.
    s.AppendCallback([popup] {
      if (platform::Transform* p = popup.Get(); p && p->LocalScale().x < DEFAULT_SHOW_STARTING_SCALE)
        p->SetLocalScale(platform::Vec3(DEFAULT_SHOW_STARTING_SCALE));
    });
    s.Append(platform::tween::Scale(t, 1.0f, DEFAULT_VISIBILITY_DURATION).SetEase(platform::tween::Ease::OutBack));
    if (platform::ui::CanvasGroup* group = _canvasGroup.Get())
      s.Join(platform::ui::Fade(*group, 1, DEFAULT_VISIBILITY_DURATION));
    return s;
  }
  virtual platform::tween::Sequence HideInternal() {
    if (UIVisibilityAnimationBase* animation = _visibilityAnimation.Get()) return animation->Hide();
    platform::tween::Sequence s = platform::tween::NewSequence();
    s.Append(platform::tween::Scale(this->GetTransform(), DEFAULT_SHOW_STARTING_SCALE, DEFAULT_VISIBILITY_DURATION)
                 .SetEase(platform::tween::Ease::OutCubic));
    if (platform::ui::CanvasGroup* group = _canvasGroup.Get())
      s.Join(platform::ui::Fade(*group, 0, DEFAULT_VISIBILITY_DURATION).SetEase(platform::tween::Ease::OutCirc));
    return s;
  }
  virtual void PreShow() {}
  virtual void PostShow() {}
  virtual void PreHide() {}
  virtual void PostHide() {}

 private:
  platform::ui::RectTransform* Element() const {
    if (platform::ui::RectTransform* element = _elementToPosition.Get()) return element;
    return dynamic_cast<platform::ui::RectTransform*>(&this->GetTransform());
  }

  platform::tween::Sequence StartShow(platform::Transform* showPoint, const platform::Vec3& position, Offset offset) {
    // A show asked for while a show runs ends that show at once, as every show ends, and
    // then only moves the popup.
    if (_toVisible && _sequence.IsActive()) _sequence.Complete(true);
    _sequence.Kill(false);
    const platform::Ref<InfoPopupWidget> self(this);
    _sequence = platform::tween::NewSequence();
    if (showPoint) {
      const platform::Ref<platform::Transform> point(showPoint);
      _sequence.AppendCallback([self, point] {
        if (InfoPopupWidget* p = self.Get()) p->_showPoint = point;
      });
    }
    if (_toVisible || (_isVisible && !IsTransitioning())) {
      _sequence.AppendCallback([self, position, offset] {
        if (InfoPopupWidget* p = self.Get()) p->SetPosition(position, offset);
      });
      return _sequence;
    }
    _sequence.AppendCallback([self, position, offset] {
      InfoPopupWidget* p = self.Get();
      if (!p) return;
      p->Owner().SetActive(true);
      p->PreShow();
      p->SetPosition(position, offset);
      p->_toVisible = true;
      p->_toHidden = false;
      p->_isVisible = true;
    });
    _sequence.Append(ShowInternal());
    _sequence.AppendCallback([self] {
      if (InfoPopupWidget* p = self.Get()) {
        p->PostShow();
        p->_toVisible = false;
      }
    });
    return _sequence;
  }

  platform::tween::Sequence _sequence;
  platform::Ref<platform::Transform> _showPoint;
  bool _isVisible = false;
  bool _toVisible = false;
  bool _toHidden = false;
};

}  // namespace modules::ui
